// The class database: fields of every kind read and written through paths, commands with each
// argument kind, and the errors a scene author or scenario sees.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

using namespace engine;

namespace {

// A plain record, not a behaviour: its static describe lists the fields, which lets a path go on
// through an array element, as in seats[0].figure.
struct Seat {
    Ref<GameObject> figure;
    std::vector<float> poses;
    static void describe(RecordBuilder<Seat>& r) {
        r.field("figure", &Seat::figure).field("poses", &Seat::poses);
    }
};

// Has one field of each supported shape and one command for each argument kind. Each command
// leaves its name and argument in last_call, so a test can tell which one ran and what it
// received.
class Holder : public Behaviour {
public:
    int count = 3;
    float speed = 1.5f;
    bool open = false;
    std::string title = "Bus";
    Ref<GameObject> door;
    Ref<Holder> other;
    std::vector<Ref<GameObject>> stops;
    std::vector<Seat> seats;
    std::string last_call;

    void Reset() { last_call = "Reset"; }
    void Level(int n) { last_call = "Level " + std::to_string(n); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "Speed 0.500000".
    void Speed(float v) { last_call = "Speed " + std::to_string(v); }
    void Name(const std::string& s) { last_call = "Name " + s; }
    void Show(GameObject* o) { last_call = "Show " + (o ? o->name() : std::string("null")); }
};

// The builder b comes from the macro. The strings given to it are the names that paths and
// commands use, and the class is registered under a name that differs from its C++ one. last_call
// is left out, so no path can reach it.
REGISTER_CLASS(Holder, "RegistryTestHolder") {
    b.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("open", &Holder::open)
        .field("title", &Holder::title)
        .field("door", &Holder::door)
        .field("other", &Holder::other)
        .field("stops", &Holder::stops)
        .field("seats", &Holder::seats);
    b.command("Reset", &Holder::Reset)
        .command("Level", &Holder::Level)
        .command("Speed", &Holder::Speed)
        .command("Name", &Holder::Name)
        .command("Show", &Holder::Show);
}

class RegistryTest : public ::testing::Test {
protected:
    // The order of these members matters: the objects and the holder are references taken from the
    // engine while the fixture is constructed, so the engine must come first.
    Engine e;
    GameObject& a = e.create_object("A");
    GameObject& b = e.create_object("B");
    Holder& h = a.add_component<Holder>();
    std::string error;

    // Clears the error before each lookup, so a message left by an earlier path cannot pass for
    // one from this path.
    FieldRef at(std::string_view path) {
        error.clear();
        return resolve_field(h, path, error);
    }
};

TEST_F(RegistryTest, ClassNameComesFromTheRegistry) {
    EXPECT_EQ(h.class_name(), "RegistryTestHolder");
    // The entry is also checked against the C++ type, which ties the registered name to this very
    // class.
    EXPECT_EQ(Registry::instance().find("RegistryTestHolder")->type,
              std::type_index(typeid(Holder)));
    EXPECT_EQ(h.describe(), "A (RegistryTestHolder)");
}

class Quiet : public Behaviour {};
// Each hears one frame hook and writes its name and the hook into a shared journal.
std::vector<std::string> journal;
class FixedOnly : public Behaviour {
public:
    void fixed_update() override { journal.push_back(game_object().name() + ".fixed"); }
};
class UpdateOnly : public Behaviour {
public:
    void update() override { journal.push_back(game_object().name() + ".update"); }
};
class Ticking : public Behaviour {
public:
    void late_update() override { journal.push_back(game_object().name() + ".late"); }
};
class AllHooks : public Behaviour {
public:
    void fixed_update() override { journal.push_back(game_object().name() + ".fixed"); }
    void update() override { journal.push_back(game_object().name() + ".update"); }
    void late_update() override { journal.push_back(game_object().name() + ".late"); }
};
// The registration bodies are empty: nothing here states which hooks a class has, so the registry
// must work that out from the class itself.
REGISTER_CLASS(Quiet, "RegistryTestQuiet") {}
REGISTER_CLASS(FixedOnly, "RegistryTestFixedOnly") {}
REGISTER_CLASS(UpdateOnly, "RegistryTestUpdateOnly") {}
REGISTER_CLASS(Ticking, "RegistryTestTicking") {}
REGISTER_CLASS(AllHooks, "RegistryTestAllHooks") {}

TEST(RegistryHooks, OnlyClassesWithFrameHooksJoinTheFramePasses) {
    EXPECT_FALSE(Registry::instance().find("RegistryTestQuiet")->frame_hooks());
    EXPECT_TRUE(Registry::instance().find("RegistryTestTicking")->frame_hooks());
    // Having fields and commands does not put a class into the frame passes; only its hooks do.
    EXPECT_FALSE(Registry::instance().find("RegistryTestHolder")->frame_hooks());
}

// Each behaviour is called in the passes of the hooks it has, in awake order within each pass,
// and leaves all of them when destroyed or disabled.
TEST(RegistryHooks, EachPassCallsTheBehavioursWithThatHookInAwakeOrder) {
    Engine e;
    // The creation order is mixed on purpose for the passes: "late" comes before "all", so the
    // late pass must call them in that order, while "all" leads the fixed and update passes.
    e.create_object("late").add_component<Ticking>();
    e.create_object("all").add_component<AllHooks>();
    e.create_object("fixed").add_component<FixedOnly>();
    GameObject& update = e.create_object("update");
    update.add_component<UpdateOnly>();
    e.create_object("quiet").add_component<Quiet>();
    e.time().set_time_scale(1.0f);
    e.frame();  // the starts
    // Not every frame has to contain a fixed step, so this tries up to three and stops at one that
    // does. The journal is cleared before each try and then holds a single frame. Fixed updates
    // come first in a frame, so looking at the first entry is enough.
    auto frame_with_a_step = [&] {
        for (int i = 0; i < 3; ++i) {
            journal.clear();
            e.frame();
            if (!journal.empty() && journal.front().ends_with(".fixed")) return;
        }
        ADD_FAILURE() << "no fixed step in three frames";
    };
    frame_with_a_step();
    // The passes run one after the other for all behaviours, so "all" appears once in each pass
    // instead of three times in a row.
    EXPECT_EQ(journal, (std::vector<std::string>{"all.fixed", "fixed.fixed", "all.update",
                                                 "update.update", "late.late", "all.late"}));
    // Disabling takes a behaviour out of its one pass, and destroying "all" must take it out of
    // three. "fixed" remains, so the helper can still recognise a frame with a step.
    update.get_component<UpdateOnly>()->set_enabled(false);
    e.destroy(*e.find("all"));
    frame_with_a_step();
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed.fixed", "late.late"}));
}

TEST_F(RegistryTest, ScalarFieldsReadAndWriteAsText) {
    struct Row {
        const char* path;
        const char* value;
        const char* reads;
    };
    for (Row r : {Row{"count", "7", "7"}, Row{"speed", "0.25", "0.25"}, Row{"open", "true", "true"},
                  Row{"title", "City Coach", "City Coach"}}) {
        FieldRef f = at(r.path);
        ASSERT_TRUE(f) << error;
        // assign returns an error text, and an empty one means success.
        EXPECT_EQ(f.assign(r.value), "");
        EXPECT_EQ(f.to_text(), r.reads);
    }
    // Reading the members directly shows that the text reached the object itself and not a copy
    // held by the field reference.
    EXPECT_EQ(h.count, 7);
    EXPECT_FLOAT_EQ(h.speed, 0.25f);
    EXPECT_NE(at("count").assign("seven"), "");
    EXPECT_NE(at("open").assign("maybe"), "");
}

TEST_F(RegistryTest, ReferencesArraysAndNestedRecords) {
    h.stops = {&a, &b};
    // seats[0].poses[1] passes through an array, a record and a second array before it reaches the
    // number 2.5.
    h.seats = {Seat{&b, {1.0f, 2.5f}}};
    EXPECT_EQ(at("stops[1]").object(), &b);
    EXPECT_EQ(at("seats[0].figure").object(), &b);
    EXPECT_DOUBLE_EQ(at("seats[0].poses[1]").number(), 2.5);
    EXPECT_EQ(at("seats[0].poses[1]").assign("4"), "");
    EXPECT_FLOAT_EQ(h.seats[0].poses[1], 4.0f);

    // A reference is assigned from the object's name together with the object itself; the name
    // alone is what it reads back as.
    EXPECT_EQ(at("door").assign("B", &b), "");
    EXPECT_EQ(h.door.get(), &b);
    EXPECT_EQ(at("door").to_text(), "B");
    // The field wants a Holder, so the object given must carry that component. A does, and the
    // reference then resolves to the component h, not to the object.
    EXPECT_NE(at("other").assign("B", &b), "") << "B has no holder component";
    EXPECT_EQ(at("other").assign("A", &a), "");
    EXPECT_EQ(h.other.get(), &h);
    EXPECT_EQ(at("other").object(), &a) << "a component reference names its object";
    // The reference must notice that its target is gone: it reads "null" straight after the
    // destroy, with no frame in between.
    e.destroy(b);
    EXPECT_EQ(at("door").to_text(), "null");
}

TEST_F(RegistryTest, BadPathsSayWhatIsWrong) {
    // The cases are an unknown name, an index beyond an empty array, an index on a plain number, a
    // bad nested path and an index that is not a number.
    for (const char* bad : {"nothing", "stops[5]", "count[0]", "seats[0].nope", "stops[x]"}) {
        EXPECT_FALSE(at(bad)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(RegistryTest, CommandsTakeTheirArgumentKind) {
    CommandArg none;
    // The values after the kind are the integer, the real, the text and the object; only the one
    // that matches the kind is filled in.
    CommandArg i{ArgKind::integer, 3, 0, {}, nullptr};
    CommandArg f{ArgKind::real, 0, 0.5, {}, nullptr};
    CommandArg s{ArgKind::string, 0, 0, "Ada", nullptr};
    CommandArg o{ArgKind::object, 0, 0, {}, &b};
    struct Row {
        const char* command;
        CommandArg arg;
        const char* result;
    };
    // An integer is also accepted where a command takes a float: Speed with 3 records "Speed
    // 3.000000". Text given to a command that takes an integer is refused below, as is a name that
    // was never registered.
    for (const Row& r : {Row{"Reset", none, "Reset"}, Row{"Level", i, "Level 3"},
                         Row{"Speed", f, "Speed 0.500000"}, Row{"Speed", i, "Speed 3.000000"},
                         Row{"Name", s, "Name Ada"}, Row{"Show", o, "Show B"}}) {
        EXPECT_EQ(invoke_command(h, r.command, r.arg), "") << r.command;
        EXPECT_EQ(h.last_call, r.result);
    }
    EXPECT_NE(invoke_command(h, "Level", s), "");
    EXPECT_NE(invoke_command(h, "Fly", none), "");
}

}  // namespace
