// The preferences file: any bytes on disk either load or are kept aside unchanged (never lost); a
// loaded file saved, loaded and saved again is written the same.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Preferences.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own in memory (saves are synced), emptied before each input.
const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (base / "quenlow-fuzz-preferences-XXXXXX").string();
        if (!mkdtemp(name.data())) fuzz::Fail("cannot make a folder to fuzz in");
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(name);
    }();
    return folder;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const fs::path& folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    const fs::path file = folder / engine::Preferences::DefaultFileName;
    const std::string_view bytes = fuzz::Text(data, size);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    engine::Preferences prefs;
    prefs.Open(file);
    if (fs::exists(file) && Slurp(file) == bytes) {
        // Loaded: saving writes what was loaded; doing it again writes the same.
        fuzz::Check(prefs.Save(), "loaded preferences save");
        const std::string first = Slurp(file);
        engine::Preferences again;
        fuzz::Check(again.Open(file), "saved preferences open");
        fuzz::Check(again.Save(), "saved preferences save again");
        fuzz::Check(Slurp(file) == first, "saved preferences are written the same twice");
        return 0;
    }
    // Refused: the file is kept aside as it was.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("preferences.json.damaged-", 0) == 0)
            kept |= Slurp(entry.path()) == bytes;
    }
    fuzz::Check(kept, "a refused preferences file is kept aside unchanged");
    return 0;
}
