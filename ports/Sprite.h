#pragma once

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
};

// An indexed family of sprites sharing one picture. Element 0 is laid out with the window, hidden
// and always loaded; element i is created by Load as a hidden copy of element 0.
class SpritePool {
public:
    SpritePool(Scene& scene, std::string name, std::string picture, int lastIndex, float width,
               float height);
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    void Load(int index);
    void Unload(int index);
    bool IsLoaded(int index) const;

    // The loaded element; any use of an element that is not loaded fails.
    Sprite& operator()(int index);
    const Sprite& operator()(int index) const;
    void SendToBack(int index);

    const std::string& Name() const { return name_; }
    // The pictures of the pool: the pool's own first, then any extra looks for laid-out elements.
    const std::vector<std::string>& Pictures() const { return pictures_; }
    void SetLook(int index, std::string picture);
    int LastIndex() const { return static_cast<int>(elements_.size()) - 1; }

    // For painting: every element, with whether it is loaded.
    const std::vector<Sprite>& Elements() const { return elements_; }
    const std::vector<bool>& Loaded() const { return loaded_; }
    // The loaded elements' indices, in no particular order: a pool of 16001 lasers has a few
    // dozen loaded, and painting walks only those.
    const std::vector<int>& LoadedIndices() const { return loadedIndices_; }

private:
    void CheckLoaded(int index) const;

    Scene& scene_;
    std::string name_;
    std::vector<std::string> pictures_;
    std::vector<Sprite> elements_;
    std::vector<bool> loaded_;
    std::vector<int> loadedIndices_;
    std::vector<int> placeInLoaded_; // where each loaded index stands in loadedIndices_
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

private:
    std::vector<SpritePool*> pools_;
    int front_ = 0;
    int back_ = 0;
};
