// The review singleton. The game runs no review flow; the dialog records only hold the scene's
// references.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// References to the parts of the dialog. SelectedStars is left out of describe, so it starts at 0
// and is not reachable by name.
struct ReviewDialogUI {
    engine::Ref<engine::GameObject> reviewDialog;
    engine::Ref<engine::ui::Button> submitButton, laterButton;
    engine::Ref<engine::ui::Text> Title;
    std::vector<engine::Ref<engine::GameObject>> stars;
    int SelectedStars = 0;

    // The strings are the names the fields are reached by. They are separate from the member
    // names, so renaming a member must leave them as they are.
    static void describe(engine::RecordBuilder<ReviewDialogUI>& r) {
        r.field("reviewDialog", &ReviewDialogUI::reviewDialog)
            .field("submitButton", &ReviewDialogUI::submitButton)
            .field("laterButton", &ReviewDialogUI::laterButton)
            .field("Title", &ReviewDialogUI::Title)
            .field("stars", &ReviewDialogUI::stars);
    }
};

struct AudioManager {
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip sadClip, happyClip, clickClip, openDialogClip;

    // Only the source is described; the four clips stay at their defaults unless code assigns
    // them.
    static void describe(engine::RecordBuilder<AudioManager>& r) {
        r.field("audioSource", &AudioManager::audioSource);
    }
};

class InAppReview : public engine::Behaviour {
public:
    // Null until the first awake, and null again once that component is destroyed.
    static inline engine::Static<engine::Ref<InAppReview>> Instance{nullptr};

    ReviewDialogUI ui;
    AudioManager audioManager;

    void awake() override;
    void on_destroy() override;
};

}  // namespace game
