#pragma once
// The station's collection showroom: one collection galaxy per page, a row per set with
// its name, its reward, its five article cells with the counts held, and an exchange
// button that is enabled while every article of the set is held. An exchange pays the
// reward, takes one of each article and shows the reward dialog; it can be repeated
// whenever the five are held again.
//
// A set's articles are the five consecutive article ids from the first one it lists.

#include <string>
#include <vector>

#include "UI/PagedRewardList.h"

class CollectionType;

class Collection : public PagedRewardList {
public:
    static constexpr int kArticlesPerSet = 5;
    // Tags in the row of set i: the row 191 + i, the exchange button i with its caption;
    // cell j (0 to 4): the frame 592 + j holding the icon, the count plate 292 + j
    // holding the digits.
    static constexpr int kRowTag = 191;
    static constexpr int kButtonLabelTag = 491;
    static constexpr int kCellFrameTag = 592;
    static constexpr int kCellIconTag = 691;
    static constexpr int kCountPlateTag = 292;
    static constexpr int kCountDigitsTag = 391;
    static constexpr uint8_t kMissingArticleOpacity = 70;

    static Collection* initLayer();
    static Collection* getInstance();

    Collection();
    ~Collection() override;

    virtual bool init();
    virtual int showCollectionList(eng::Node* layer, int page);
    void touchGetBonusEnd(eng::Control* button) override;
    void onExit() override;

    // True when some set of the collection galaxy has each of its five articles held,
    // the articles counted in blocks of five through the galaxies in file order.
    static bool censorNewCollection(int page);
    // The five article ids of a set; empty when it lists none.
    static std::vector<int> articlesOf(const CollectionType& set);

protected:
    int showList(eng::Node* layer, int page) override { return showCollectionList(layer, page); }
    std::string pageNameKey(int page) const override;
};
