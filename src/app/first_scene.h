// The first start scene, built in code until scene files load.
#pragma once

class Factory;

namespace app {
void RegisterFirstSceneBehaviours(Factory& factory);
void BuildFirstScene(Factory& factory);
}  // namespace app
