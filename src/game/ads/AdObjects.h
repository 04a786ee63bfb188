#pragma once
// The ad objects of a scene, built under `parent` (the pause menu's object; nullptr: roots):
//   "AndroidAds"        AndroidAds, its Obj the banner "MoreGames" (a child, hidden at first)
//   "AdControls"        the window of the buttons below, in this order:
//     "WatchVideo"      WatchVedio and its button "Watch a video" (Buttons[0] is this object)
//     "DaySkyButton"    "Day sky": the sky colour of the day    (Buttons[1])
//     "DuskSkyButton"   "Dusk sky": the sky colour at dusk      (Buttons[2])
// When an AndroidAds of this run exists already, the new one destroys its object (AndroidAds.h)
// and `ads` is nullptr.
#include <glm/vec4.hpp>

namespace vox {

class AndroidAds;
class GameObject;
class Scene;
class WatchVedio;

struct AdObjects {
  AndroidAds* ads = nullptr;
  GameObject* moreGames = nullptr;
  WatchVedio* watch = nullptr;
  GameObject* daySky = nullptr;
  GameObject* duskSky = nullptr;
};

inline constexpr glm::vec4 kDuskSky{0.86f, 0.52f, 0.40f, 1.0f};

AdObjects CreateAdObjects(Scene& scene, GameObject* parent);

}  // namespace vox
