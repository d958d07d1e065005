// The command line from any bytes (NUL separates the arguments): parsing never crashes, refuses
// with exit 2 (0 for help), and what it accepts is inside the ranges the game runs with.
#include "tests/fuzz/FuzzCheck.h"

#include "app/AppOptions.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> args{"nimbrel"};
    std::string cur;
    for (size_t i = 0; i < size && args.size() < 24; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    if (!cur.empty()) args.push_back(cur);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    AppOptions opt;
    opt.errors = sink;
    int code = -1;
    const bool run = opt.Parse(static_cast<int>(args.size()), argv.data(), code);
    if (!run) {
        FUZZ_CHECK(code == 2 || code == 0); // 0: a request for help ("-h", also inside "-hx")
        return 0;
    }
    FUZZ_CHECK(code == 0);
    FUZZ_CHECK(opt.width >= 64 && opt.width <= 8192 && opt.height >= 64 && opt.height <= 8192);
    FUZZ_CHECK(opt.autoplayLevels >= 0 && opt.autoplayLevels <= AppOptions::kMaxAutoplayLevels);
    FUZZ_CHECK(opt.frames >= -1);
    FUZZ_CHECK(!(opt.headless && opt.offscreen));
    FUZZ_CHECK(opt.screenshot.empty() || !opt.headless);
    return 0;
}
