#pragma once
// One placeholder build button of the unused build table (PlainList): a light, a fighter
// picture and, unless told otherwise, a cost box and a progress frame.

#include "engine/ui/TableView.h"

class PlainTableViewCell : public eng::TableViewCell {
public:
    static PlainTableViewCell* initPlain(bool flag);   // autoreleased
    virtual bool init(bool flag);
};
