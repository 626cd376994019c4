#pragma once
// The process-wide pay-code list, looked up by id. Main thread only.

#include "Utils/PayCodeItem.h"
#include "engine/base/Array.h"

class PayCodeManager {
public:
    static PayCodeManager* instance();   // created on first use
    static void purge();

    // Empties the list, then takes the given items; null leaves it empty.
    void setTkInfos(const eng::RefArray<PayCodeItem>* items);
    void clearTkList();
    // The first item with that id, or null.
    PayCodeItem* getTkItem(int id) const;
    size_t count() const { return items_.size(); }

private:
    PayCodeManager() = default;

    eng::RefArray<PayCodeItem> items_;
};
