// Draws the platform's galleries headless and writes them as PNGs, for a
// person to look at: kwibo_gallery <output folder>.
#include "ControlsGallery.h"
#include "DisplayGallery.h"
#include "InputGallery.h"
#include "ScrollingGallery.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kwibo_gallery <output folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "kwibo_gallery: cannot make " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    try {
        using namespace kwibo::gallery;
        // Every gallery is written, even after one has failed.
        bool ok = DisplayGallery::write(dir);
        ok = ControlsGallery::write(dir) && ok;
        ok = ScrollingGallery::write(dir) && ok;
        ok = InputGallery::write(dir) && ok;
        if (!ok) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "kwibo_gallery: " << e.what() << "\n";
        return 1;
    }
    std::cout << "kwibo_gallery: wrote the galleries to " << dir.string() << "\n";
    return 0;
}
