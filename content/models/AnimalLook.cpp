#include "content/models/AnimalLook.h"

#include "content/models/Palette.h"

#include <map>
#include <memory>

namespace content {

using engine::Color;
using engine::Vec3;

namespace {
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

AnimalLook Make(const char* name, Color body, Color belly, Color accent) {
    AnimalLook l;
    l.name = name;
    l.body = body;
    l.belly = belly;
    l.accent = accent;
    l.legs = body;
    return l;
}

std::vector<AnimalLook> BuildTable() {
    using E = EarStyle;
    using S = SnoutStyle;
    using T = TailStyle;
    std::vector<AnimalLook> v;
    auto add = [&](AnimalLook l) { v.push_back(std::move(l)); };

    AnimalLook cat = Make("cat", Color(0.98f, 0.66f, 0.30f, 1), Palette::cream, Color(0.85f, 0.45f, 0.18f, 1));
    cat.pattern = PatternStyle::Stripes;
    cat.snout = Palette::pink;
    add(cat);

    AnimalLook dog = Make("dog", Color(0.86f, 0.68f, 0.46f, 1), Palette::cream, Palette::woodDark);
    dog.ears = E::Floppy;
    dog.snoutStyle = S::Long;
    dog.snout = Palette::cream;
    dog.tail = T::Short;
    add(dog);

    AnimalLook pig = Make("pig", Palette::pink, Color(1.0f, 0.80f, 0.84f, 1), Color(0.95f, 0.55f, 0.62f, 1));
    pig.ears = E::Round;
    pig.snoutStyle = S::Flat;
    pig.snout = Color(0.98f, 0.55f, 0.64f, 1);
    pig.tail = T::Curly;
    pig.bodySize = Vec3(0.8f, 0.62f, 0.95f);
    pig.roundness = 0.45f;
    pig.legLength = 0.24f;
    add(pig);

    AnimalLook cow = Make("cow", Palette::white, Palette::white, Palette::charcoal);
    cow.pattern = PatternStyle::Patches;
    cow.ears = E::Round;
    cow.extra = HeadExtra::Horns;
    cow.snoutStyle = S::Flat;
    cow.snout = Palette::pink;
    cow.bodySize = Vec3(0.85f, 0.65f, 1.1f);
    cow.roundness = 0.25f;
    cow.legLength = 0.36f;
    add(cow);

    AnimalLook chicken = Make("chicken", Palette::white, Palette::cream, Palette::enemyRed);
    chicken.legCount = 2;
    chicken.ears = E::None;
    chicken.snoutStyle = S::Beak;
    chicken.snout = Palette::enemyOrange;
    chicken.tail = T::Puff;
    chicken.wings = WingStyle::Small;
    chicken.extra = HeadExtra::Comb;
    chicken.legs = Palette::enemyOrange;
    chicken.bodySize = Vec3(0.55f, 0.55f, 0.6f);
    chicken.roundness = 0.5f;
    chicken.headSize = 0.48f;
    add(chicken);

    AnimalLook duck = Make("duck", Palette::pastelLemon, Palette::white, Palette::enemyOrange);
    duck.legCount = 2;
    duck.ears = E::None;
    duck.snoutStyle = S::Beak;
    duck.snout = Palette::enemyOrange;
    duck.tail = T::Short;
    duck.wings = WingStyle::Small;
    duck.legs = Palette::enemyOrange;
    duck.bodySize = Vec3(0.6f, 0.5f, 0.7f);
    duck.roundness = 0.5f;
    duck.headSize = 0.48f;
    duck.legLength = 0.2f;
    add(duck);

    AnimalLook rabbit = Make("rabbit", Palette::white, Palette::white, Palette::pink);
    rabbit.ears = E::Long;
    rabbit.snoutStyle = S::None;
    rabbit.tail = T::Puff;
    rabbit.bodySize = Vec3(0.6f, 0.55f, 0.7f);
    rabbit.roundness = 0.5f;
    rabbit.legLength = 0.2f;
    add(rabbit);

    AnimalLook fox = Make("fox", Color(0.97f, 0.50f, 0.20f, 1), Palette::white, Palette::charcoal);
    fox.pattern = PatternStyle::Belly;
    fox.snoutStyle = S::Long;
    fox.snout = Palette::white;
    fox.tail = T::Fluffy;
    fox.legs = Palette::charcoal;
    add(fox);

    AnimalLook bear = Make("bear", Color(0.58f, 0.38f, 0.24f, 1), Color(0.80f, 0.62f, 0.44f, 1), Palette::woodDark);
    bear.ears = E::Round;
    bear.snout = Color(0.86f, 0.70f, 0.52f, 1);
    bear.tail = T::Short;
    bear.bodySize = Vec3(0.9f, 0.7f, 1.0f);
    bear.roundness = 0.45f;
    bear.headSize = 0.7f;
    add(bear);

    AnimalLook panda = Make("panda", Palette::white, Palette::white, Palette::charcoal);
    panda.ears = E::Round;
    panda.pattern = PatternStyle::Patches;
    panda.legs = Palette::charcoal;
    panda.tail = T::Short;
    panda.bodySize = Vec3(0.9f, 0.72f, 0.95f);
    panda.roundness = 0.48f;
    panda.headSize = 0.7f;
    panda.snout = Palette::white;
    panda.eyePatches = true;
    add(panda);

    AnimalLook tiger = Make("tiger", Color(0.98f, 0.56f, 0.16f, 1), Palette::white, Palette::charcoal);
    tiger.pattern = PatternStyle::Stripes;
    tiger.ears = E::Round;
    tiger.snout = Palette::white;
    tiger.bodySize = Vec3(0.72f, 0.58f, 1.05f);
    add(tiger);

    AnimalLook lion = Make("lion", Color(0.96f, 0.76f, 0.38f, 1), Palette::cream, Color(0.72f, 0.40f, 0.16f, 1));
    lion.ears = E::Round;
    lion.extra = HeadExtra::Mane;
    lion.snout = Palette::cream;
    lion.bodySize = Vec3(0.72f, 0.6f, 1.0f);
    add(lion);

    AnimalLook elephant = Make("elephant", Color(0.66f, 0.70f, 0.80f, 1), Color(0.74f, 0.78f, 0.86f, 1),
                               Color(0.90f, 0.72f, 0.78f, 1));
    elephant.ears = E::Floppy;
    elephant.snoutStyle = S::Trunk;
    elephant.snout = elephant.body;
    elephant.tail = T::Short;
    elephant.bodySize = Vec3(1.0f, 0.8f, 1.15f);
    elephant.roundness = 0.4f;
    elephant.headSize = 0.78f;
    elephant.legLength = 0.36f;
    add(elephant);

    AnimalLook monkey = Make("monkey", Color(0.60f, 0.40f, 0.26f, 1), Color(0.96f, 0.80f, 0.62f, 1), Palette::woodDark);
    monkey.ears = E::Round;
    monkey.snoutStyle = S::Short;
    monkey.snout = Color(0.96f, 0.80f, 0.62f, 1);
    monkey.tail = T::Curly;
    monkey.pattern = PatternStyle::Belly;
    monkey.bodySize = Vec3(0.6f, 0.62f, 0.7f);
    add(monkey);

    AnimalLook penguin = Make("penguin", Palette::charcoal, Palette::white, Palette::enemyOrange);
    penguin.legCount = 2;
    penguin.ears = E::None;
    penguin.snoutStyle = S::Beak;
    penguin.snout = Palette::enemyOrange;
    penguin.tail = T::None;
    penguin.wings = WingStyle::Small;
    penguin.pattern = PatternStyle::Belly;
    penguin.legs = Palette::enemyOrange;
    penguin.bodySize = Vec3(0.6f, 0.8f, 0.55f);
    penguin.roundness = 0.5f;
    penguin.headSize = 0.5f;
    penguin.legLength = 0.14f;
    add(penguin);

    AnimalLook frog = Make("frog", Palette::foodGreen, Palette::pastelLemon, Palette::grassDark);
    frog.ears = E::None;
    frog.snoutStyle = S::None;
    frog.tail = T::None;
    frog.pattern = PatternStyle::Spots;
    frog.bodySize = Vec3(0.75f, 0.45f, 0.7f);
    frog.roundness = 0.5f;
    frog.headSize = 0.66f;
    frog.legLength = 0.18f;
    add(frog);

    AnimalLook sheep = Make("sheep", Palette::white, Palette::white, Palette::charcoal);
    sheep.fluffy = true;
    sheep.ears = E::Floppy;
    sheep.snout = Palette::charcoal;
    sheep.legs = Palette::charcoal;
    sheep.tail = T::Puff;
    sheep.bodySize = Vec3(0.85f, 0.7f, 0.95f);
    sheep.roundness = 0.5f;
    add(sheep);

    AnimalLook deer = Make("deer", Color(0.78f, 0.52f, 0.32f, 1), Palette::cream, Palette::cream);
    deer.pattern = PatternStyle::Spots;
    deer.extra = HeadExtra::Antlers;
    deer.snoutStyle = S::Long;
    deer.snout = Palette::cream;
    deer.tail = T::Puff;
    deer.legLength = 0.42f;
    deer.bodySize = Vec3(0.62f, 0.55f, 0.95f);
    add(deer);

    AnimalLook owl = Make("owl", Color(0.62f, 0.46f, 0.34f, 1), Palette::cream, Color(0.46f, 0.32f, 0.22f, 1));
    owl.legCount = 2;
    owl.ears = E::Tufts;
    owl.snoutStyle = S::Beak;
    owl.snout = Palette::gold;
    owl.wings = WingStyle::Small;
    owl.tail = T::Short;
    owl.pattern = PatternStyle::Belly;
    owl.legs = Palette::gold;
    owl.bodySize = Vec3(0.62f, 0.7f, 0.55f);
    owl.roundness = 0.5f;
    owl.headSize = 0.62f;
    owl.legLength = 0.12f;
    add(owl);

    AnimalLook peacock = Make("peacock", Color(0.18f, 0.45f, 0.85f, 1), Color(0.30f, 0.70f, 0.70f, 1),
                              Color(0.20f, 0.75f, 0.45f, 1));
    peacock.legCount = 2;
    peacock.ears = E::None;
    peacock.snoutStyle = S::Beak;
    peacock.snout = Palette::cream;
    peacock.tail = T::Fan;
    peacock.extra = HeadExtra::Crest;
    peacock.wings = WingStyle::Small;
    peacock.legs = Palette::stoneDark;
    peacock.bodySize = Vec3(0.5f, 0.55f, 0.65f);
    peacock.roundness = 0.5f;
    peacock.headSize = 0.44f;
    peacock.legLength = 0.3f;
    add(peacock);
    return v;
}

int Showy(TailStyle t) {
    switch (t) {
    case TailStyle::Fan: return 5;
    case TailStyle::Fluffy: return 4;
    case TailStyle::Curly: return 3;
    case TailStyle::Long: return 2;
    case TailStyle::Puff:
    case TailStyle::Short: return 1;
    case TailStyle::None: return 0;
    }
    return 0;
}
} // namespace

const std::vector<AnimalLook>& AnimalLook::Species() {
    static const std::vector<AnimalLook> table = BuildTable();
    return table;
}

AnimalLook AnimalLook::Hybrid(const AnimalLook& a, const AnimalLook& b) {
    AnimalLook h = a;
    h.name = a.name + "_x_" + b.name;
    h.body = Mix(a.body, b.body, 0.35f);
    h.belly = Mix(a.belly, b.belly, 0.5f);
    h.accent = b.accent;
    h.legs = Mix(a.legs, b.legs, 0.3f);
    h.headSize = (a.headSize + b.headSize) * 0.5f;
    h.ears = b.ears != EarStyle::None ? b.ears : a.ears;
    h.snoutStyle = b.snoutStyle;
    h.snout = b.snout;
    h.extra = b.extra != HeadExtra::None ? b.extra : a.extra;
    h.tail = Showy(b.tail) >= Showy(a.tail) ? b.tail : a.tail;
    h.wings = b.wings != WingStyle::None ? b.wings : a.wings;
    h.fluffy = a.fluffy || b.fluffy;
    h.eyePatches = a.eyePatches || b.eyePatches;
    h.scale = (a.scale + b.scale) * 0.5f;
    return h;
}

const AnimalLook* AnimalLook::Find(const std::string& name) {
    for (const auto& s : Species())
        if (s.name == name) return &s;
    size_t x = name.find("_x_");
    if (x == std::string::npos) return nullptr;
    const AnimalLook* a = Find(name.substr(0, x));
    const AnimalLook* b = Find(name.substr(x + 3));
    if (!a || !b) return nullptr;
    static std::map<std::string, std::unique_ptr<AnimalLook>> hybrids;
    auto& slot = hybrids[name];
    if (!slot) slot = std::make_unique<AnimalLook>(Hybrid(*a, *b));
    return slot.get();
}

} // namespace content
