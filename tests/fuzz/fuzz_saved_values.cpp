// One stored row of any type code and any SQLite storage class, as a damaged or foreign file holds
// it: decoding either refuses it or yields a value of the game's type within the key's range, and
// the value stores and decodes back unchanged.
#include "tests/fuzz/FuzzCheck.h"

#include "engine/platform/PrefsCodec.h"
#include "persistence/SavedKeys.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
sqlite3* Db() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        return d;
    }();
    return db;
}

template <typename T> T Take(const uint8_t*& p, size_t& n) {
    T v{};
    const size_t k = n < sizeof(T) ? n : sizeof(T);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PrefsCodec;
    using engine::PrefsValue;
    const uint8_t* p = data;
    size_t n = size;
    const auto keys = SavedKeys::All();
    const SavedKey& entry = keys[Take<uint8_t>(p, n) % keys.size()];
    std::string key(entry.key);
    if (entry.prefix) key = entry.key.front() == '_' ? "Farm" + key : key + "tiger";
    const long long type = static_cast<int8_t>(Take<uint8_t>(p, n)) % 5;
    const uint8_t storage = Take<uint8_t>(p, n) % 5;

    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Db(), "SELECT ?1", -1, &st, nullptr);
    switch (storage) {
    case 0: sqlite3_bind_int64(st, 1, Take<int64_t>(p, n)); break;
    case 1: sqlite3_bind_double(st, 1, Take<double>(p, n)); break;
    case 2: sqlite3_bind_text(st, 1, reinterpret_cast<const char*>(p), static_cast<int>(n), SQLITE_TRANSIENT); break;
    case 3: sqlite3_bind_blob(st, 1, p, static_cast<int>(n), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, 1);
    }
    FUZZ_CHECK(sqlite3_step(st) == SQLITE_ROW);
    std::string why;
    const std::optional<PrefsValue> v = PrefsCodec::Decode(key, type, sqlite3_column_value(st, 0), SavedKeys::Range, why);
    sqlite3_finalize(st);
    if (!v) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(static_cast<long long>(v->index()) == type);
    const std::optional<engine::PrefsRange> range = SavedKeys::Range(key);
    if (const int* i = std::get_if<int>(&*v); i && range) FUZZ_CHECK(*i >= range->lo && *i <= range->hi);
    if (const float* f = std::get_if<float>(&*v)) {
        FUZZ_CHECK(std::isfinite(*f));
        if (range) FUZZ_CHECK(*f >= range->lo && *f <= range->hi);
    }
    // Stored the way the store writes it, the value reads back the same.
    sqlite3_prepare_v2(Db(), "SELECT ?1, ?2", -1, &st, nullptr);
    PrefsCodec::Bind(st, 1, *v);
    FUZZ_CHECK(sqlite3_step(st) == SQLITE_ROW);
    const std::optional<PrefsValue> back =
        PrefsCodec::Decode(key, sqlite3_column_int64(st, 0), sqlite3_column_value(st, 1), SavedKeys::Range, why);
    sqlite3_finalize(st);
    FUZZ_CHECK(back && *back == *v);
    return 0;
}
