// The floor the app's start-up is measured against: a bare SDL program that
// opens a window of the same size, loads one font, decodes one PNG with
// libpng (as the app does) into a texture and presents one frame, then ends.
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The PNG as RGBA pixels in a surface that owns a copy of them; null when
// libpng cannot read it.
SDL_Surface* decodePng(const char* path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) {
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return nullptr;
    }
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        SDL_memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                   pixels.data() + static_cast<std::size_t>(y) * PNG_IMAGE_ROW_STRIDE(image),
                   PNG_IMAGE_ROW_STRIDE(image));
    }
    return surface;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kwibo_bare_sdl_start WIDTH HEIGHT FONT.ttf IMAGE.png\n");
        return 2;
    }
    const int w = std::stoi(argv[1]);
    const int h = std::stoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[3], 32);
    SDL_Surface* image = decodePng(argv[4]);
    if (!renderer || !font || !image) {
        std::fprintf(stderr, "bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Kwibo", SDL_Color{0x3D, 0x6B, 0x6E, 0xFF});
    SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, text);
    SDL_SetRenderDrawColor(renderer, 0xE2, 0xE0, 0xD3, 0xFF);
    SDL_RenderClear(renderer);
    SDL_Rect where{0, 0, image->w, image->h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_Rect at{0, image->h, text->w, text->h};
    SDL_RenderCopy(renderer, label, nullptr, &at);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(label);
    SDL_FreeSurface(text);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(image);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
