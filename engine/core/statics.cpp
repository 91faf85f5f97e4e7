/*
 * Holds the one reset list, built on first use so that statics can register during start-up in
 * whatever order they are constructed.
 */
#include "engine/core/statics.h"

namespace engine {

StaticList& StaticList::instance() {
    static StaticList list;
    return list;
}

}  // namespace engine
