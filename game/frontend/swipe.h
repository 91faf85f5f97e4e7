// The paging of the city level panel. It sits on the content object whose children are the
// pages; the view's horizontal scrollbar runs from 0 at the first page to 1 at the last. While the
// pointer is held the player drags freely; once let go the view eases onto the page nearest to
// where the drag ended, the selected page and its marker grow and the marker takes the selected
// colour. A page button (`WhichBtnClicked`) eases the view to its page within about a second.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/color.h"

namespace game {

class swipe : public engine::Behaviour {
public:
    std::vector<engine::Color> colors;  // 0: markers of other pages, 1: the selected page's
    engine::Ref<engine::GameObject> scrollbar;
    engine::Ref<engine::GameObject> imageContent;  // one marker per page, in page order
    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    engine::Ref<engine::GameObject> takeTheBtn;
    int btnNumber = 0;

    void update() override;
    // The page the view shows now: the one nearest the scrollbar's value.
    int shown_page() const;

    void WhichBtnClicked(engine::GameObject* btn);
    void GecisiDuzenle(float distance, const std::vector<float>& positions,
                       engine::GameObject& btn);
};

}  // namespace game
