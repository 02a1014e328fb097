#pragma once

#include "Table.h"

#include <cstdint>
#include <string>
#include <vector>

class Scene;

// A picture element of a window, in twips. Sprites are plain data; the window paints them.
struct Sprite {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = false;
    int z = 0;    // painting order: higher is in front
    int look = 0; // which of its pool's pictures it shows; 0 is the pool's own
    // How often the rules put this sprite somewhere instead of moving it there: each loading of
    // its element and each Place below counts one. Between two ticks the drawing slides a sprite
    // from where the tick found it to where it left it only when this did not change on the way.
    // No rule reads it; it wraps round harmlessly.
    std::uint32_t placements = 0;
};

// Puts a sprite at (left, top) at once, however far that is from where it stood: the pictures show
// it there, never on its way from the old place. Every rule that makes a sprite jump (a death, an
// explosion shown, a new laser or enemy, a ship starting afresh, a network peer's word) places it
// with this; a rule that moves a sprite sets Left and Top, and the pictures show the way.
inline void Place(Sprite& sprite, float left, float top) {
    sprite.Left = left;
    sprite.Top = top;
    ++sprite.placements;
}

// An indexed family of sprites sharing one picture. Element 0 is laid out with the window, hidden
// and always loaded; element i is created by Load as a hidden copy of element 0. The elements are
// kept in a block table, whose blocks are made when one of theirs is first loaded: a pool of 16001
// lasers has a few dozen loaded at a time, and a new game should not pay for the rest.
class SpritePool {
public:
    SpritePool(Scene& scene, std::string name, std::string picture, int lastIndex, float width,
               float height);
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    void Load(int index);
    void Unload(int index);
    bool IsLoaded(int index) const;
    // Back as the pool was made: element 0 as then laid out, nothing else loaded, the pool's own
    // picture alone. Only the fuzz targets, which play thousands of games on one world, use it.
    void Reset();

    // The loaded element; any use of an element that is not loaded fails.
    Sprite& operator()(int index);
    const Sprite& operator()(int index) const;
    void SendToBack(int index);

    const std::string& Name() const { return name_; }
    // The pictures of the pool: the pool's own first, then any extra looks for laid-out elements.
    const std::vector<std::string>& Pictures() const { return pictures_; }
    void SetLook(int index, std::string picture);
    // Adds a picture that any element may show: the look it returns.
    int AddLook(std::string picture);
    int LastIndex() const { return elements_.LastIndex(); }

    // The loaded elements' indices, in no particular order: painting walks only those.
    const std::vector<int>& LoadedIndices() const { return loadedIndices_; }

private:
    struct Element {
        Sprite sprite;
        int placeInLoaded = -1; // where it stands in loadedIndices_, or -1 when not loaded
    };
    const Element* Find(int index) const; // null when out of range or its block was never made
    // Fails unless the index is loaded.
    const Element& Loaded(int index) const;
    Element& Loaded(int index);

    Scene& scene_;
    std::string name_;
    std::vector<std::string> pictures_;
    BlockTable<Element> elements_;
    Sprite made_; // element 0 as the pool was made
    std::vector<int> loadedIndices_;
};

// Names one element of one pool, as a game record keeps it. An empty reference, or one whose
// element has been unloaded, fails on every use.
struct SpriteRef {
    SpritePool* pool = nullptr;
    int index = 0;

    Sprite& get() const;
    // The element when it is loaded, else null: for loops that must not pay for a failure.
    Sprite* Find() const;
    Sprite* operator->() const { return &get(); }
    void Unload() const;
};

// The pools of one window, painted in z order. New elements come to the front.
class Scene {
public:
    void Add(SpritePool& pool) { pools_.push_back(&pool); }
    const std::vector<SpritePool*>& Pools() const { return pools_; }

    int FrontZ() { return ++front_; }
    int BackZ() { return --back_; }
    // The order as the pools were made, each taking the next place in front for its element 0;
    // with SpritePool::Reset of every pool.
    void Reset() {
        front_ = static_cast<int>(pools_.size());
        back_ = 0;
    }

private:
    std::vector<SpritePool*> pools_;
    int front_ = 0;
    int back_ = 0;
};
