// Keeping objects across immediate scene loads: the object's keep flag is set
// and its m_Name joins the Factory's keep names, so the next scene's entry of
// that name is not made a second time.
#pragma once

#include <string>

class GameObject;

void KeepAcrossScenes(GameObject& object);
// Instantiates `prefab` and keeps it; null (and nothing made) when the
// prefab is missing.
GameObject* InstantiateKept(const std::string& prefab);
