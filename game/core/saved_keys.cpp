/*
 * Joins a fixed prefix and an unchecked index into a store key.
 */
#include "game/core/saved_keys.h"

namespace game::keys {

std::string levels(int level_no) {
    return "levels" + std::to_string(level_no);
}
std::string Vehicle(int bus_index) {
    return "Vehicle" + std::to_string(bus_index);
}

}  // namespace game::keys
