/*
 * Hands its owner to KeepAcrossScenes when the object starts.
 */
#include "gameplay/level/effects/ddol.h"

#include "gameplay/level/keep_across_scenes.h"

void DDOL::Start() { KeepAcrossScenes(*owner); }
