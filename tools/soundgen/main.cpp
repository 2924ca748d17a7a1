// parkfuse_soundgen: synthesises the game's sounds into a folder as 16-bit PCM WAV files.
//   parkfuse_soundgen OUT_DIR [NAME...]   writes OUT_DIR/NAME.wav for every sound, or the named ones
//   parkfuse_soundgen --list              prints the names, one a line
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Loudness.h"
#include "SoundCatalog.h"
#include "WavFile.h"

namespace {

// Status 2 marks a bad command line, as for an unknown name; failures while rendering or writing
// return 1.
int Usage()
{
    std::fprintf(stderr, "usage: parkfuse_soundgen OUT_DIR [NAME...] | --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using soundgen::SoundCatalog;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--list") {
        for (const soundgen::SoundRecipe& sound : SoundCatalog::All()) {
            std::printf("%s\n", sound.name.c_str());
        }
        return 0;
    }
    // A leading dash is taken as an option, so --list followed by a name also ends up here.
    if (args.empty() || args[0].starts_with("-")) {
        return Usage();
    }
    std::vector<const soundgen::SoundRecipe*> chosen;
    // Names are all looked up before the folder is created, so a misspelt one stops the run with
    // nothing written. A repeated name is kept and rendered again.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const soundgen::SoundRecipe* sound = SoundCatalog::Find(args[i]);
        if (sound == nullptr) {
            std::fprintf(stderr, "parkfuse_soundgen: no sound named '%s' (see --list)\n", args[i].c_str());
            return 2;
        }
        chosen.push_back(sound);
    }
    // No names means the whole catalogue. The stored pointers refer to the elements All() yields,
    // so those must outlive the loop below.
    if (chosen.empty()) {
        for (const soundgen::SoundRecipe& sound : SoundCatalog::All()) {
            chosen.push_back(&sound);
        }
    }
    try {
        const std::filesystem::path folder(args[0]);
        std::filesystem::create_directories(folder);
        // Each sound is rendered, written and measured before the next starts, so an exception
        // ends the run but leaves the earlier files in place.
        for (const soundgen::SoundRecipe* sound : chosen) {
            const soundgen::Channels channels = sound->render();
            soundgen::WavFile::Write(folder / (sound->name + ".wav"), channels);
            const soundgen::Levels levels = soundgen::Loudness::Measure(channels);
            // Write has already thrown if there were no channels, so front() has an element here.
            // Its length stands for all of them, since Write also requires equal lengths.
            std::printf("%-10s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", sound->name.c_str(),
                        static_cast<double>(channels.front().size()) / soundgen::kSampleRate, levels.peakDb,
                        levels.rmsDb);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "parkfuse_soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
