// How the local advertising service behaves, as a tester sets it from the command line
// (--ads "WORDS", --consent WORDS) or a scenario (ads WORDS, consent WORDS): per format the answer
// a load gets (an ad, no fill, an error, or neither), its latency in real seconds, ads that
// cannot be shown, a failure to open, and how paid events carry their value; whether
// initialisation delivers a status; and the consent module's region, answer and errors.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/adservice/ad_types.h"

namespace kit::ads {

enum class LoadOutcome { fill, no_fill, error, neither };
enum class PaidReport { value, no_value, none };

struct FormatSettings {
    LoadOutcome outcome = LoadOutcome::fill;
    std::string error_message = "Internal error.";  // the error of LoadOutcome::error
    double latency = 0.5;                           // real seconds from request to answer
    bool unshowable = false;                        // loaded ads answer can_show false
    std::optional<std::string> open_failure;        // shows fail to open with this message
    PaidReport paid = PaidReport::value;
};

enum class ConsentAnswer { wait, consent, refuse };

struct ConsentSettings {
    bool region_needs_consent = false;           // the user's region asks for a consent form
    ConsentAnswer answer = ConsentAnswer::wait;  // how the form is answered when it shows
    std::optional<std::string> update_error, form_error, privacy_error;
    double latency = 0.3;  // real seconds from a consent call to its answer
};

struct AdServiceSettings {
    std::array<FormatSettings, kFormatCount> formats{};
    bool initialization_fails = false;
    double initialization_latency = 0.2;
    double reward_seconds = 5;  // how long a rewarded format must be watched
    ConsentSettings consent;

    FormatSettings& of(AdFormat f) { return formats[std::size_t(f)]; }
    const FormatSettings& of(AdFormat f) const { return formats[std::size_t(f)]; }
};

// Applies one ads setting, the words after "ads"; returns an error text, empty on success:
//   fill yes|no [FORMAT]            ads, or a "No fill." error
//   error "MESSAGE" [FORMAT]        loads fail with that message
//   neither [FORMAT]                loads answer with neither an ad nor an error
//   latency SECONDS [FORMAT]        real time a load takes
//   unshowable yes|no [FORMAT]      loaded ads say they cannot be shown
//   openfail "MESSAGE"|none [FORMAT]  shows fail to open
//   paid value|novalue|none [FORMAT]  paid events with a value, without one, or none at all
//   init ok|fail                    initialisation delivers a status, or none
//   reward SECONDS                  how long a rewarded ad must be watched
// Without FORMAT a per-format setting applies to all five.
std::string apply_ads_setting(AdServiceSettings& settings, const std::vector<std::string>& words);

// Applies one consent setting, the words after "consent" (answers on screen and stored choices
// are the service's business, see AdService::apply_consent_command):
//   notrequired | required | refused   the region, and how its form is answered (wait, refuse)
//   answer wait|yes|no                 how later forms are answered
//   error update|form|privacy "MESSAGE"|none
//   latency SECONDS
std::string apply_consent_setting(ConsentSettings& settings, const std::vector<std::string>& words);

// Splits a command-line value into words: blanks separate, double quotes group.
std::vector<std::string> split_setting_words(const std::string& text);

}  // namespace kit::ads
