#pragma once
// One entry of the pay-code list: an id with the phone number and order text that go
// with it.

#include <string>

#include "engine/base/Object.h"

class PayCodeItem : public eng::Object {
public:
    static PayCodeItem* create() { return eng::makeAutoreleased<PayCodeItem>(); }

    int id = 0;
    std::string phoneNumber;
    std::string order;
};
