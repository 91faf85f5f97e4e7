/*
 * Puts the shared driving keys behind one gate: each command registered here asks the driving test
 * when it is invoked and returns false without acting if that fails.
 */
#include "game/common/driving_commands.h"

#include <string>
#include <utility>

#include "game/common/camera_choice.h"
#include "game/core/driving_keys.h"

namespace game {

engine::Commands::Action only_while_driving(std::function<bool()> driving,
                                            std::function<void()> act) {
    return [driving = std::move(driving), act = std::move(act)] {
        if (!driving()) return false;
        act();
        return true;
    };
}

void set_driving_commands(engine::Commands& c, engine::GameObject& owner,
                          const DrivingCommands& d) {
    c.set(std::string(commands::horn), owner, only_while_driving(d.driving, d.horn));
    // The action keeps its own copy of d, since it runs long after this call returns, and asks
    // lamps_lit at each press, so lamps switched by other means still toggle the right way.
    c.set(std::string(commands::lamps), owner, only_while_driving(d.driving, [d] {
              if (d.lamps_lit())
                  d.lamps_off();
              else
                  d.lamps_on();
          }));
    engine::Engine& e = owner.engine();
    c.set(std::string(commands::camera), owner,
          only_while_driving(d.driving, [&e] { next_camera_view(e); }));
}

}  // namespace game
