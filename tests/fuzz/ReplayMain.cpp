// Without libFuzzer the harnesses replay their corpus: every file under each argument, once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Feeds whole files to the linked harness in this process, so a failed check aborts the replay at
// the input that broke it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> inputs;
        if (fs::is_directory(argv[i]))
            for (const auto& e : fs::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file()) inputs.push_back(e.path());
        if (fs::is_regular_file(argv[i])) inputs.emplace_back(argv[i]);
        for (const fs::path& p : inputs) {
            std::ifstream in(p, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    // An argument that is neither a directory nor a regular file adds no input. A run that
    // replayed nothing exits with 1, so a wrong corpus path does not look like success.
    return files > 0 ? 0 : 1;
}
