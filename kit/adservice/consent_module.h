// The advertising service's user-consent module, simulated locally: it updates its consent
// information from a request, shows a consent form when the user's region needs one and no
// choice is stored, shows the privacy-options form on demand, resets, and says whether ads may
// be requested. Every result arrives later, through the service's dispatch, never inside the
// call. Its state is its own file, "consent.json" in the data folder, replaced whole through a
// temporary file so a crash leaves the old state or the new one; a damaged file is moved aside
// ("consent.json.damaged", then "consent.json.damaged.1", ..., never over an earlier copy) with a
// log line and the user counts as never asked; a folder, pipe or device in its place is left as
// it is.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/adservice/ad_settings.h"

namespace kit::ads {

class AdService;

enum class ConsentStatus { unknown, not_required, required, obtained, refused };
std::string_view consent_status_name(ConsentStatus status);  // "unknown", "notrequired", ...

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> test_device_ids;
};

struct ConsentRequestParameters {
    bool tag_for_under_age_of_consent = false;
    std::optional<ConsentDebugSettings> debug;
};

struct FormError {
    int code = 0;
    std::string message;
};

using ConsentDone = std::function<void(std::optional<FormError>)>;

class ConsentModule {
public:
    static constexpr const char* kFileName = "consent.json";

    // `file` empty: the state lives in memory only.
    ConsentModule(AdService& service, std::filesystem::path file);

    void update(ConsentRequestParameters request, ConsentDone done);
    void load_and_show_consent_form_if_required(ConsentDone done);
    void show_privacy_options_form(ConsentDone done);
    void reset();
    bool can_request_ads() const;
    ConsentStatus status() const { return status_; }

    // The form on screen, and the user's answer to it.
    bool form_showing() const { return form_done_ != nullptr; }
    void answer(bool consent);

    // Stores a choice as an earlier run would have left it.
    void store_choice(bool consent);
    const std::optional<ConsentRequestParameters>& last_request() const { return last_request_; }
    int forms_shown() const { return forms_shown_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void load_file();
    void save_file() const;
    // Moves a damaged file aside under the next free numbered name, saying where.
    void move_aside(const std::string& fault) const;
    bool region_needs_consent() const;
    void open_form(ConsentDone done);

    AdService& service_;
    std::filesystem::path file_;
    ConsentStatus status_ = ConsentStatus::unknown;
    std::optional<ConsentRequestParameters> last_request_;
    std::shared_ptr<ConsentDone> form_done_;
    int forms_shown_ = 0;
};

}  // namespace kit::ads
