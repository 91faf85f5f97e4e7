/*
 * Keeps the user's consent status, stores it in a small JSON file and runs the consent form. An
 * update settles whether consent is required, a form turns that into obtained or refused, and
 * can_request_ads reads the result. Callbacks go through the service's post, so none runs inside
 * the call that was given it. form_done_ is the shared state of the form: it is set from opening
 * to answer, and allows one form at a time.
 */
#include "kit/adservice/consent_module.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "kit/adservice/ad_service.h"

namespace kit::ads {

namespace {

// Used for both writing and reading the file. Changing a name here makes files stored under the
// old name count as damaged.
constexpr std::pair<ConsentStatus, std::string_view> kStatusNames[] = {
    {ConsentStatus::unknown, "unknown"},   {ConsentStatus::not_required, "notrequired"},
    {ConsentStatus::required, "required"}, {ConsentStatus::obtained, "obtained"},
    {ConsentStatus::refused, "refused"},
};

std::optional<ConsentStatus> parse_status(std::string_view text) {
    for (auto [status, name] : kStatusNames)
        if (name == text) return status;
    return std::nullopt;
}

// Writes `text` to `file` through a temporary file that is flushed to the disk and then renamed
// over it, so the file holds the old text or the new one whatever happens in between.
bool replace_file(const std::filesystem::path& file, const std::string& text) {
    // The temporary file lies beside the real one, so the rename stays within one file system.
    std::filesystem::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure. The flush comes before the rename, so the new name is not
    // given to text still waiting to be written.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
    std::error_code ignored;
    if (!ok) std::filesystem::remove(temp, ignored);
    return ok;
}

}  // namespace

std::string_view consent_status_name(ConsentStatus status) {
    for (auto [s, name] : kStatusNames)
        if (s == status) return name;
    return "unknown";
}

// Loads the stored choice at once, so the status is known before the first update. An empty path
// means that nothing is read or written.
ConsentModule::ConsentModule(AdService& service, std::filesystem::path file)
    : service_(service), file_(std::move(file)) {
    load_file();
}

// Each early return leaves the status as it was. Only content that was read but makes no sense is
// moved aside; a file that cannot be reached or opened stays in place.
void ConsentModule::load_file() {
    if (file_.empty()) return;
    std::error_code ec;
    const std::filesystem::file_status found = std::filesystem::status(file_, ec);
    // Tested before ec, because the library may report a missing file as an error as well. A first
    // run is normal and gives no warning.
    if (found.type() == std::filesystem::file_type::not_found) return;
    if (ec) {
        engine::log_warning("consent: " + file_.string() + " cannot be looked at (" + ec.message() +
                            "); the user counts as never asked");
        return;
    }
    if (!std::filesystem::is_regular_file(found)) {
        // A folder, pipe or device where the choice belongs is not a damaged choice of ours:
        // it stays where it is, untouched.
        engine::log_warning("consent: " + file_.string() +
                            " is not a file (a folder, pipe or device stands in its place); the "
                            "user counts as never asked");
        return;
    }
    std::string why;
    std::optional<std::string> text = engine::json::read_file(file_, why);
    if (!text) {
        engine::log_warning("consent: " + file_.string() + " cannot be read (" + why +
                            "); the user counts as never asked");
        return;
    }
    // Bad JSON, a missing status and an unknown status name all end in the same handler. status_
    // is assigned last, once everything has been checked.
    try {
        engine::json::Json j = engine::json::Json::parse(*text);
        engine::json::require_object(j, "", {"status"});
        auto status =
            parse_status(engine::json::text(engine::json::required(j, "status", ""), "status"));
        if (!status) throw engine::json::FormatError("status: not a consent status");
        status_ = *status;
    } catch (const std::exception& e) {
        move_aside(e.what());
        status_ = ConsentStatus::unknown;
    }
}

void ConsentModule::move_aside(const std::string& fault) const {
    // Every damaged copy is kept: the first is consent.json.damaged, later ones .damaged.1, ...
    const std::string source = file_.string();
    std::string target = source + ".damaged";
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere also counts as a taken
    // name. With .damaged and .damaged.1 present, the target becomes .damaged.2.
    for (int n = 1; std::filesystem::symlink_status(target, ec).type() !=
                    std::filesystem::file_type::not_found;
         ++n)
        target = source + ".damaged." + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    if (ec)
        engine::log_warning("consent: " + source + " is damaged (" + fault +
                            ") and could not be moved to " + target + " (" + ec.message() +
                            "); the user counts as never asked");
    else
        engine::log_warning("consent: " + source + " is damaged (" + fault + "); moved to " +
                            target + ", the user counts as never asked");
}

// A failed write is only logged: status_ keeps the new value in memory, and the callers carry on
// as usual.
void ConsentModule::save_file() const {
    if (file_.empty()) return;
    std::string text = "{\"status\": \"" + std::string(consent_status_name(status_)) + "\"}\n";
    if (!replace_file(file_, text))
        engine::log_warning("consent: cannot write " + file_.string() +
                            "; the choice holds for this run only");
}

// A debug geography of EEA or NotEEA in the latest request overrides the settings; any other value
// falls through to them.
bool ConsentModule::region_needs_consent() const {
    if (last_request_ && last_request_->debug) {
        if (last_request_->debug->geography == DebugGeography::EEA) return true;
        if (last_request_->debug->geography == DebugGeography::NotEEA) return false;
    }
    return service_.settings().consent.region_needs_consent;
}

// Whether the update fails is decided now, but the new status is worked out at delivery. A second
// update made in between therefore also sets the region used by the first, since last_request_ is
// replaced at once.
void ConsentModule::update(ConsentRequestParameters request, ConsentDone done) {
    last_request_ = std::move(request);
    const ConsentSettings& s = service_.settings().consent;
    std::optional<std::string> error = s.update_error;
    if (!error && service_.engine().device().network == engine::Network::none)
        error = "Network error: the device is offline.";
    service_.post(s.latency, [this, error, done = std::move(done)] {
        if (error) {
            if (done) done(FormError{1, *error});
            return;
        }
        // An answer the user has given outlives later updates. The other statuses are worked out
        // afresh, so notrequired can become required when the region changes.
        if (status_ != ConsentStatus::obtained && status_ != ConsentStatus::refused) {
            ConsentStatus now =
                region_needs_consent() ? ConsentStatus::required : ConsentStatus::not_required;
            // Saves the disk write when nothing has changed.
            if (now != status_) {
                status_ = now;
                save_file();
            }
        }
        if (done) done(std::nullopt);
    });
}

// A configured form error is reported first, even if no form would be needed. Otherwise any status
// but required succeeds without showing a form.
void ConsentModule::load_and_show_consent_form_if_required(ConsentDone done) {
    const ConsentSettings& s = service_.settings().consent;
    if (s.form_error) {
        service_.post(s.latency, [error = *s.form_error, done = std::move(done)] {
            if (done) done(FormError{2, error});
        });
        return;
    }
    if (status_ != ConsentStatus::required) {
        service_.post(s.latency, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    open_form(std::move(done));
}

// Opens the form whatever the status is, so a user who has already answered can change the choice.
void ConsentModule::show_privacy_options_form(ConsentDone done) {
    const ConsentSettings& s = service_.settings().consent;
    if (s.privacy_error) {
        service_.post(s.latency, [error = *s.privacy_error, done = std::move(done)] {
            if (done) done(FormError{3, error});
        });
        return;
    }
    open_form(std::move(done));
}

void ConsentModule::open_form(ConsentDone done) {
    if (form_done_) {
        service_.post(0, [done = std::move(done)] {
            if (done) done(FormError{4, "A consent form is already showing."});
        });
        return;
    }
    ++forms_shown_;
    // The new pointer also identifies this showing of the form, and it is set even when the caller
    // passed an empty callback.
    form_done_ = std::make_shared<ConsentDone>(std::move(done));
    service_.refresh_screen();
    const ConsentSettings& s = service_.settings().consent;
    if (s.answer != ConsentAnswer::wait) {
        bool consent = s.answer == ConsentAnswer::consent;
        // Holding the pointer ties the automatic answer to this form. If the user answers first
        // and another form opens, the pointers differ and the late answer is dropped.
        service_.post(s.latency, [this, consent, form = form_done_] {
            if (form_done_ == form) answer(consent);
        });
    }
}

// Clears form_done_ before anything else, so a second press finds no form and does nothing. The
// status is set and saved before the callback is queued, so the callback already sees the choice.
void ConsentModule::answer(bool consent) {
    if (!form_done_) return;
    std::shared_ptr<ConsentDone> form = std::exchange(form_done_, nullptr);
    service_.refresh_screen();
    status_ = consent ? ConsentStatus::obtained : ConsentStatus::refused;
    save_file();
    service_.post(0, [form] {
        if (*form) (*form)(std::nullopt);
    });
}

// Records a choice without a form; a form on show stays open, and its later answer replaces this
// one.
void ConsentModule::store_choice(bool consent) {
    status_ = consent ? ConsentStatus::obtained : ConsentStatus::refused;
    save_file();
}

// Also forgets the last request and with it any debug geography. An update still waiting for
// delivery will set and save a status again afterwards.
void ConsentModule::reset() {
    status_ = ConsentStatus::unknown;
    last_request_.reset();
    if (!file_.empty()) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
}

// Unknown counts as no, so ads stay blocked until an update or a stored choice settles the matter.
bool ConsentModule::can_request_ads() const {
    return status_ == ConsentStatus::not_required || status_ == ConsentStatus::obtained;
}

}  // namespace kit::ads
