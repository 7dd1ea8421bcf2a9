#pragma once
#include <string>

#include "platform/core/Object.h"

namespace sky {

class Button;
class GameObject;
class Image;

// One entry of the location list, as the scene configures it.
struct LevelMapData {
    Ref<Button> mapButton;         // selects the location on the selection screen
    Ref<Image> mapImage;           // the location's picture
    Ref<GameObject> mapLockImage;  // shown while the location is locked
    std::string levelName;         // for logs and analytics
    int levelIndex = 0;            // the location's number for analytics
    bool isUnlocked = false;
};

}  // namespace sky
