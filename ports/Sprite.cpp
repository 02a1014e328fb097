#include "Sprite.h"

#include "GameError.h"

namespace {

[[noreturn]] void Fail(const std::string& pool, int index, const char* what) {
    throw PlatformError("Sprite " + pool + "(" + std::to_string(index) + ") " + what);
}

} // namespace

SpritePool::SpritePool(Scene& scene, std::string name, std::string picture, int lastIndex,
                       float width, float height)
    : scene_(scene), name_(std::move(name)), pictures_{std::move(picture)},
      elements_(static_cast<size_t>(lastIndex) + 1),
      loaded_(static_cast<size_t>(lastIndex) + 1), loadedIndices_{0},
      placeInLoaded_(static_cast<size_t>(lastIndex) + 1, -1) {
    placeInLoaded_[0] = 0;
    elements_[0].Width = width;
    elements_[0].Height = height;
    elements_[0].z = scene_.FrontZ();
    loaded_[0] = true;
    scene_.Add(*this);
}

bool SpritePool::IsLoaded(int index) const {
    return index >= 0 && index <= LastIndex() && loaded_[static_cast<size_t>(index)];
}

void SpritePool::CheckLoaded(int index) const {
    if (index < 0 || index > LastIndex())
        Fail(name_, index, "does not exist");
    if (!loaded_[static_cast<size_t>(index)])
        Fail(name_, index, "is not loaded");
}

void SpritePool::Load(int index) {
    if (index < 0 || index > LastIndex())
        Fail(name_, index, "does not exist");
    if (loaded_[static_cast<size_t>(index)])
        Fail(name_, index, "is already loaded");
    Sprite copy = elements_[0];
    copy.Visible = false;
    copy.z = scene_.FrontZ();
    elements_[static_cast<size_t>(index)] = copy;
    loaded_[static_cast<size_t>(index)] = true;
    placeInLoaded_[static_cast<size_t>(index)] = static_cast<int>(loadedIndices_.size());
    loadedIndices_.push_back(index);
}

void SpritePool::Unload(int index) {
    if (index == 0)
        Fail(name_, index, "is laid out with the window and cannot be unloaded");
    CheckLoaded(index);
    loaded_[static_cast<size_t>(index)] = false;
    // The last loaded index takes the place of this one.
    const int place = placeInLoaded_[static_cast<size_t>(index)];
    const int last = loadedIndices_.back();
    loadedIndices_[static_cast<size_t>(place)] = last;
    placeInLoaded_[static_cast<size_t>(last)] = place;
    loadedIndices_.pop_back();
    placeInLoaded_[static_cast<size_t>(index)] = -1;
}

Sprite& SpritePool::operator()(int index) {
    CheckLoaded(index);
    return elements_[static_cast<size_t>(index)];
}

const Sprite& SpritePool::operator()(int index) const {
    CheckLoaded(index);
    return elements_[static_cast<size_t>(index)];
}

void SpritePool::SetLook(int index, std::string picture) {
    Sprite& sprite = (*this)(index);
    pictures_.push_back(std::move(picture));
    sprite.look = static_cast<int>(pictures_.size()) - 1;
}

void SpritePool::SendToBack(int index) {
    (*this)(index).z = scene_.BackZ();
}

Sprite& SpriteRef::get() const {
    if (!pool)
        throw PlatformError("Object variable not set");
    return (*pool)(index);
}

Sprite* SpriteRef::Find() const {
    return pool && pool->IsLoaded(index) ? &(*pool)(index) : nullptr;
}

void SpriteRef::Unload() const {
    if (!pool)
        throw PlatformError("Object variable not set");
    pool->Unload(index);
}
