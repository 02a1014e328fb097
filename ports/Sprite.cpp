/*
 * Keeps a pool's elements in a block table whose blocks are made on first use, and a compact list
 * of loaded indices that painting walks. Each element records its place in that list, so Load
 * appends and Unload moves the last entry into the freed place, both without a search. Every
 * access goes through Loaded, which fails with the pool's name and index for an element out of
 * range or not loaded. The constructor keeps element 0 in made_ so Reset can restore it; z values
 * come from the Scene, each new element in front.
 */
#include "Sprite.h"

#include "GameError.h"

#include <utility>

namespace {

[[noreturn]] void Fail(const std::string& pool, int index, const char* what) {
    throw PlatformError("Sprite " + pool + "(" + std::to_string(index) + ") " + what);
}

} // namespace

SpritePool::SpritePool(Scene& scene, std::string name, std::string picture, int lastIndex,
                       float width, float height)
    : scene_(scene), name_(std::move(name)), pictures_{std::move(picture)},
      elements_(lastIndex + 1) {
    Element& first = elements_(0);
    first.sprite.Width = width;
    first.sprite.Height = height;
    first.sprite.z = scene_.FrontZ();
    first.placeInLoaded = 0;
    loadedIndices_.push_back(0);
    // Copied after width, height and z are set, so Reset brings back exactly this layout.
    made_ = first.sprite;
    scene_.Add(*this);
}

// The blocks are made again when used, as a new pool's are.
void SpritePool::Reset() {
    elements_ = BlockTable<Element>(LastIndex() + 1);
    Element& first = elements_(0);
    first.sprite = made_;
    first.placeInLoaded = 0;
    loadedIndices_.assign(1, 0);
    pictures_.resize(1);
}

const SpritePool::Element* SpritePool::Find(int index) const {
    // Range is checked first because BlockTable::Find fails on an index outside the table, while
    // this must return null.
    return index < 0 || index > LastIndex() ? nullptr : elements_.Find(index);
}

bool SpritePool::IsLoaded(int index) const {
    const Element* element = Find(index);
    return element && element->placeInLoaded >= 0;
}

const SpritePool::Element& SpritePool::Loaded(int index) const {
    if (index < 0 || index > LastIndex())
        Fail(name_, index, "does not exist");
    const Element* element = Find(index);
    // A null element means its block was never made, so nothing in it was ever loaded.
    if (!element || element->placeInLoaded < 0)
        Fail(name_, index, "is not loaded");
    return *element;
}

SpritePool::Element& SpritePool::Loaded(int index) {
    // Reuses the const version's checks and takes away the const that it added.
    return const_cast<Element&>(std::as_const(*this).Loaded(index));
}

void SpritePool::Load(int index) {
    if (index < 0 || index > LastIndex())
        Fail(name_, index, "does not exist");
    if (IsLoaded(index))
        Fail(name_, index, "is already loaded");
    // Copies element 0's current fields, not made_; element 0 is always loaded, so this cannot
    // fail.
    Sprite copy = (*this)(0);
    copy.Visible = false;
    copy.z = scene_.FrontZ();
    Element& element = elements_(index);
    copy.placements = element.sprite.placements + 1; // a new element, wherever the last one was
    element.sprite = copy;
    element.placeInLoaded = static_cast<int>(loadedIndices_.size());
    loadedIndices_.push_back(index);
}

void SpritePool::Unload(int index) {
    if (index == 0)
        Fail(name_, index, "is laid out with the window and cannot be unloaded");
    Element& element = Loaded(index);
    // The last loaded index takes the place of this one.
    const int place = element.placeInLoaded;
    const int last = loadedIndices_.back();
    loadedIndices_[static_cast<size_t>(place)] = last;
    elements_(last).placeInLoaded = place;
    loadedIndices_.pop_back();
    element.placeInLoaded = -1;
}

Sprite& SpritePool::operator()(int index) {
    return Loaded(index).sprite;
}

const Sprite& SpritePool::operator()(int index) const {
    return Loaded(index).sprite;
}

void SpritePool::SetLook(int index, std::string picture) {
    Sprite& sprite = (*this)(index);
    sprite.look = AddLook(std::move(picture));
}

// Look numbers are never reused: each call grows pictures_ until Reset cuts it back to the pool's
// own picture.
int SpritePool::AddLook(std::string picture) {
    pictures_.push_back(std::move(picture));
    return static_cast<int>(pictures_.size()) - 1;
}

void SpritePool::SendToBack(int index) {
    (*this)(index).z = scene_.BackZ();
}

Sprite& SpriteRef::get() const {
    // An empty reference fails with the message the game shows for an unset object, before any
    // pool is touched.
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
