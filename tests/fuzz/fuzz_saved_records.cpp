// The two JSON records of the saved state, read from whatever text the store holds: reading never
// throws or overflows, and a record that was read saves and reads back the same.
#include "tests/fuzz/FuzzCheck.h"

#include "engine/core/Log.h"
#include "persistence/DataController.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Prefs::SetString(DataController::CharacterDataKey, text);
    engine::Prefs::SetString(DataController::CountOfAllAnimalsKey, text);

    const CharacterData stats = DataController::LoadCharacterData();
    DataController::SaveCharacterData(stats);
    FUZZ_CHECK(DataController::LoadCharacterData() == stats);

    const DataController::StringArray list = DataController::LoadTotalAnimal();
    DataController::SaveTotalAnimal(list);
    const DataController::StringArray again = DataController::LoadTotalAnimal();
    FUZZ_CHECK(again.totalAnimals == list.totalAnimals);
    // A name of any bytes is stored (invalid UTF-8 replaced), never thrown on.
    DataController::AddTotalAnimal(text.substr(0, 24));
    FUZZ_CHECK(DataController::LoadTotalAnimal().Length() >= list.Length());
    return 0;
}
