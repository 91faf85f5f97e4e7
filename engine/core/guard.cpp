/*
 * Turns a caught exception of whatever type into one error line, by rethrowing it so that the
 * first matching handler supplies the text.
 */
#include "engine/core/guard.h"

#include <string>

#include "engine/core/ref.h"

namespace engine {

void report_failure(std::string_view where, std::exception_ptr error) {
    std::string what;
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        what = e.what();
    } catch (const std::exception& e) {
        what = std::string("exception: ") + e.what();
    } catch (...) {
        what = "unknown exception";
    }
    log_error(std::string(where) + ": " + what);
}

}  // namespace engine
