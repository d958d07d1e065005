#pragma once
#include "engine/core/MathTypes.h"

#include <string>
#include <vector>

namespace content {

enum class EarStyle { None, Pointy, Round, Long, Floppy, Tufts };
enum class SnoutStyle { None, Short, Long, Beak, Flat, Trunk };
enum class TailStyle { None, Short, Long, Fluffy, Curly, Fan, Puff };
enum class WingStyle { None, Small, Big };
enum class PatternStyle { None, Spots, Stripes, Patches, Belly };
enum class HeadExtra { None, Horns, Antlers, Mane, Crest, Comb };

/// Species parameters of the animal rig: shape, features and colours. Sizes are in units of a
/// unit-scale animal (about 1.1 tall); `scale` sizes the whole animal.
struct AnimalLook {
    std::string name;
    engine::Color body{1, 1, 1, 1};
    engine::Color belly{1, 1, 1, 1};
    /// Ears, tail tip, stripes and the like.
    engine::Color accent{0.2f, 0.2f, 0.2f, 1};
    engine::Color snout{1.0f, 0.8f, 0.7f, 1};
    engine::Color legs{1, 1, 1, 1};
    /// Body box (width, height, length).
    engine::Vec3 bodySize{0.7f, 0.55f, 0.9f};
    /// Corner roundness of the body, 0 (boxy) to 0.5 (round).
    float roundness = 0.35f;
    /// Head cube side; chunky animals have big heads.
    float headSize = 0.62f;
    EarStyle ears = EarStyle::Pointy;
    SnoutStyle snoutStyle = SnoutStyle::Short;
    TailStyle tail = TailStyle::Long;
    WingStyle wings = WingStyle::None;
    PatternStyle pattern = PatternStyle::None;
    HeadExtra extra = HeadExtra::None;
    /// 2 (birds, penguins) or 4.
    int legCount = 4;
    float legLength = 0.32f;
    /// Fluffy bodies (sheep) get a bumpy coat.
    bool fluffy = false;
    /// Dark rings around the eyes (panda).
    bool eyePatches = false;
    float scale = 1.0f;

    /// A look mixing two parents: body shape, legs and pattern of `a`, head features of `b`,
    /// tail and wings of whichever parent has the showier ones, colours blended. Named "a_x_b".
    static AnimalLook Hybrid(const AnimalLook& a, const AnimalLook& b);
    /// The twenty base species, by name: cat, dog, pig, cow, chicken, duck, rabbit, fox, bear,
    /// panda, tiger, lion, elephant, monkey, penguin, frog, sheep, deer, owl, peacock.
    static const std::vector<AnimalLook>& Species();
    /// A base species, or a hybrid for "a_x_b" names; null when a part is unknown.
    static const AnimalLook* Find(const std::string& name);
};

} // namespace content
