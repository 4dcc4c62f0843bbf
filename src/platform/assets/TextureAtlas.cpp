/*
 * Reads a JSON descriptor and cuts one texture into named regions. parse() checks the texture, the
 * document and each region in turn, and gives back an atlas only if all of them pass; otherwise it
 * returns null with the reason in the error text. imageName() can be called on the same text
 * beforehand to learn which image to load.
 */
#include "platform/assets/TextureAtlas.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace kwibo::platform {

namespace {

// Accepts by value, not by spelling: 12 and 12.0 pass, 12.5 does not. The bound of 1e9 keeps the
// sums in the region check exact.
bool wholeNumber(const nlohmann::json& v, double& out)
{
    if (!v.is_number()) {
        return false;
    }
    out = v.get<double>();
    return std::isfinite(out) && std::floor(out) == out && std::fabs(out) < 1e9;
}

} // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::parse(const TexturePtr& texture, std::string_view json, std::string& error)
{
    if (!texture || texture->disposed() || texture->nativeWidth() <= 0) {
        error = "TextureAtlas: no texture";
        return nullptr;
    }
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value and
    // is tested below.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "TextureAtlas: descriptor is not a JSON object";
        return nullptr;
    }
    const auto regions = doc.find("regions");
    if (regions == doc.end() || !regions->is_object()) {
        error = "TextureAtlas: descriptor has no \"regions\" object";
        return nullptr;
    }
    std::shared_ptr<TextureAtlas> atlas(new TextureAtlas(texture));
    const float scale = texture->scale();
    for (const auto& [name, r] : regions->items()) {
        double v[4] = {};
        bool ok = r.is_object();
        const char* keys[4] = {"x", "y", "w", "h"};
        // Stops at the first missing or unsuitable key, because ok is part of the loop condition.
        for (int i = 0; ok && i < 4; ++i) {
            const auto it = r.find(keys[i]);
            ok = it != r.end() && wholeNumber(*it, v[i]);
        }
        if (!ok) {
            error = "TextureAtlas: region \"" + name + "\" needs whole numbers x, y, w, h";
            return nullptr;
        }
        // The far edge may touch the image's edge but not pass it: in an image 100 pixels wide, x
        // 90 with w 10 fits and w 11 is refused.
        if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > texture->nativeWidth() ||
            v[1] + v[3] > texture->nativeHeight()) {
            error = "TextureAtlas: region \"" + name + "\" lies outside the " + std::to_string(texture->nativeWidth()) +
                    " x " + std::to_string(texture->nativeHeight()) + " image or is empty";
            return nullptr;
        }
        // The descriptor counts pixels while the region is cut in points: at scale 2, a width of
        // 40 pixels becomes 20 points.
        const Rectangle points{static_cast<float>(v[0]) / scale, static_cast<float>(v[1]) / scale,
                               static_cast<float>(v[2]) / scale, static_cast<float>(v[3]) / scale};
        atlas->regions_[name] = Texture::fromTexture(texture, points);
    }
    return atlas;
}

// Broken JSON, a missing key and a value that is not a string all give an empty text, which
// callers take as the sign to derive the name from the descriptor's file name.
std::string TextureAtlas::imageName(std::string_view json)
{
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return {};
    }
    const auto it = doc.find("image");
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

TexturePtr TextureAtlas::region(const std::string& name) const
{
    const auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::names() const
{
    std::vector<std::string> out;
    out.reserve(regions_.size());
    for (const auto& [name, t] : regions_) {
        out.push_back(name);
    }
    return out;
}

// Disposes the texture passed to parse(), which the regions were cut from. The region map is kept,
// so region() still returns entries afterwards.
void TextureAtlas::dispose()
{
    if (texture_) {
        texture_->dispose();
    }
}

} // namespace kwibo::platform
