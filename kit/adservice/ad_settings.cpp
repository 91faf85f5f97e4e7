/*
 * Turns setting words, as split_setting_words cuts them from one text, into changes of the
 * settings structs. The two apply functions pick a setting by its first word, check the rest and
 * only then assign, so a call that returns an error text has changed nothing. Settings that belong
 * to a format go through each_format, which reads the optional format word and hands each chosen
 * FormatSettings to a lambda; the others write straight to the struct.
 */
#include "kit/adservice/ad_settings.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace kit::ads {

namespace {

using Words = std::vector<std::string>;

// Accepts the text only when the whole of it is one number: "1.5" gives 1.5, while "1.5s" leaves
// `end` before the s and gives nothing, as does an empty text.
std::optional<double> seconds(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", so the finite check is needed beside the sign check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

std::optional<bool> yes_no(const std::string& text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

// Runs `apply` on the named format's settings, or on all five when `words` ends before it.
template <class F>
std::string each_format(AdServiceSettings& s, const Words& words, std::size_t at, F apply) {
    // `at` is the index where the format word may stand, so at most at + 1 words are allowed. With
    // at = 2, "fill yes banner" fits and a fourth word is refused.
    if (words.size() > at + 1) return "too many words after '" + words[0] + "'";
    if (words.size() == at + 1) {
        auto format = parse_format(words[at]);
        if (!format)
            return "'" + words[at] +
                   "' is not a format (banner, interstitial, rewarded, rewardedinterstitial, "
                   "appopen)";
        apply(s.of(*format));
        return {};
    }
    for (FormatSettings& f : s.formats) apply(f);
    return {};
}

}  // namespace

std::string apply_ads_setting(AdServiceSettings& s, const Words& w) {
    if (w.empty()) return "ads needs a setting";
    const std::string& what = w[0];
    // This setting has no value, so it is handled before the check for a second word, and its
    // format word stands at index 1 instead of 2.
    if (what == "neither")
        return each_format(s, w, 1, [](FormatSettings& f) { f.outcome = LoadOutcome::neither; });
    if (w.size() < 2) return "ads " + what + " needs a value";
    const std::string& v = w[1];
    if (what == "fill") {
        auto fill = yes_no(v);
        if (!fill) return "ads fill is yes or no, not '" + v + "'";
        return each_format(s, w, 2, [&](FormatSettings& f) {
            f.outcome = *fill ? LoadOutcome::fill : LoadOutcome::no_fill;
        });
    }
    if (what == "error") {
        if (v.empty()) return "ads error needs a message";
        return each_format(s, w, 2, [&](FormatSettings& f) {
            f.outcome = LoadOutcome::error;
            f.error_message = v;
        });
    }
    if (what == "latency") {
        auto t = seconds(v);
        if (!t) return "ads latency needs seconds (0 or more), not '" + v + "'";
        return each_format(s, w, 2, [&](FormatSettings& f) { f.latency = *t; });
    }
    if (what == "unshowable") {
        auto on = yes_no(v);
        if (!on) return "ads unshowable is yes or no, not '" + v + "'";
        return each_format(s, w, 2, [&](FormatSettings& f) { f.unshowable = *on; });
    }
    if (what == "openfail") {
        return each_format(s, w, 2, [&](FormatSettings& f) {
            // The word none is reserved for clearing, so it cannot itself be the failure message.
            if (v == "none")
                f.open_failure.reset();
            else
                f.open_failure = v;
        });
    }
    if (what == "paid") {
        // Stays empty when no word matches, which keeps an unknown word apart from the valid
        // choice none.
        std::optional<PaidReport> report;
        if (v == "value") report = PaidReport::value;
        if (v == "novalue") report = PaidReport::no_value;
        if (v == "none") report = PaidReport::none;
        if (!report) return "ads paid is value, novalue or none, not '" + v + "'";
        return each_format(s, w, 2, [&](FormatSettings& f) { f.paid = *report; });
    }
    // The per-format settings have all returned by here. What is left takes exactly one value and
    // no format.
    if (w.size() > 2) return "too many words after 'ads " + what + "'";
    if (what == "init") {
        if (v != "ok" && v != "fail") return "ads init is ok or fail, not '" + v + "'";
        s.initialization_fails = v == "fail";
        return {};
    }
    if (what == "reward") {
        auto t = seconds(v);
        if (!t) return "ads reward needs seconds (0 or more), not '" + v + "'";
        s.reward_seconds = *t;
        return {};
    }
    return "unknown ads setting '" + what + "'";
}

std::string apply_consent_setting(ConsentSettings& s, const Words& w) {
    if (w.empty()) return "consent needs a setting";
    const std::string& what = w[0];
    if (w.size() == 1) {
        if (what == "notrequired") {
            // Leaves the answer as it was, unlike the two branches below, which set region and
            // answer together.
            s.region_needs_consent = false;
        } else if (what == "required") {
            s.region_needs_consent = true;
            s.answer = ConsentAnswer::wait;
        } else if (what == "refused") {
            s.region_needs_consent = true;
            s.answer = ConsentAnswer::refuse;
        } else {
            return "unknown consent setting '" + what + "'";
        }
        return {};
    }
    if (what == "answer" && w.size() == 2) {
        if (w[1] == "wait")
            s.answer = ConsentAnswer::wait;
        else if (w[1] == "yes")
            s.answer = ConsentAnswer::consent;
        else if (w[1] == "no")
            s.answer = ConsentAnswer::refuse;
        else
            return "consent answer is wait, yes or no, not '" + w[1] + "'";
        return {};
    }
    if (what == "latency" && w.size() == 2) {
        auto t = seconds(w[1]);
        if (!t) return "consent latency needs seconds (0 or more), not '" + w[1] + "'";
        s.latency = *t;
        return {};
    }
    if (what == "error" && w.size() == 3) {
        // Picks the field to change first, so that setting and clearing are written once for all
        // three errors; a null pointer marks an unknown target.
        std::optional<std::string>* target = w[1] == "update"    ? &s.update_error
                                             : w[1] == "form"    ? &s.form_error
                                             : w[1] == "privacy" ? &s.privacy_error
                                                                 : nullptr;
        if (!target) return "consent error is for update, form or privacy, not '" + w[1] + "'";
        if (w[2] == "none")
            target->reset();
        else
            *target = w[2];
        return {};
    }
    // A known name with the wrong number of words also ends here, such as latency followed by two
    // values.
    return "unknown consent setting '" + what + "'";
}

// For example, error "No net" banner becomes the three words error, No net and banner. A quote
// left open runs to the end of the text.
std::vector<std::string> split_setting_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // `any` records that a word has begun even if it has no characters yet, so "" yields an empty
    // word while a run of blanks yields none.
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(std::exchange(word, {}));
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

}  // namespace kit::ads
