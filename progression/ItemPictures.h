#pragma once
// The pictures the progression dialogs show, by item number: a fish skin's picture and its parts for
// the results preview, a weapon family's picture at each level, a trail's thumbnail and a map's
// thumbnail. They are read from the same descriptors the arena builds its templates from, once per
// content folder.
//
// Our fish and weapon art faces right (a blade points along +x), while the dialogs' turns are
// written for pictures that face up: a fish or weapon picture is turned ART_TURN degrees more than
// the dialog asks. Thumbnails of trails and maps are upright and are not turned.
#include <string>
#include <vector>

#include "engine/core/math.h"

struct ItemShopData;

namespace ItemPictures {

inline constexpr float ART_TURN = 90.0f;

// One part of a fish skin as the preview lays it out, in picture pixels (100 per world unit) from
// the picture's centre, y up.
struct FishPart {
    std::string name;  // "tail", "body", "fin"
    std::string sprite;
    engine::Vec2 pivot;   // the part turns about this point
    engine::Vec2 offset;  // where its picture's centre sits
    engine::Vec2 size;
    float swingDegrees = 0;  // how far the swim turns it either way
};

// What the preview needs of one fish skin.
struct FishSkeleton {
    std::string picture;  // the whole fish, when it has no parts
    engine::Vec2 size{200, 200};
    std::vector<FishPart> parts;  // back to front
    engine::Vec2 weaponSlot;      // where the blade meets the snout, picture pixels
    float swimCycle = 1.8f;       // seconds of one stroke
};

int FishCount();
int TrailCount();
int MapCount();

// Empty when the item has no picture (logged once by the resources).
std::string FishPicture(int fish);
std::string WeaponPicture(int family, int level);
std::string TrailPicture(int trail);
std::string MapPicture(int map);
// A shop record's picture: the fish, the weapon family at level 0, or the trail's thumbnail.
std::string PictureOf(const ItemShopData& item);
// Fish and weapon pictures face right and get ART_TURN on top of a dialog's turn; thumbnails do not.
bool IsTurnedArt(const ItemShopData& item);

// The preview data of every fish skin, by skin number.
const std::vector<FishSkeleton>& FishSkeletons();

}  // namespace ItemPictures
