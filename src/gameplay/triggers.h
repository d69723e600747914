// Triggers and switches: text triggers, zones, switches, barriers, the end and win triggers.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(EndBehaviour)
MW_PARAMETER_BEHAVIOUR(TriggerZone)
MW_PARAMETER_BEHAVIOUR(WinTriggerBehaviour)
MW_PARAMETER_BEHAVIOUR(CamActionTrigger)
MW_PARAMETER_BEHAVIOUR(Miniboss2Switch)
MW_PARAMETER_BEHAVIOUR(BossRoomBarrierBehaviour)
MW_PARAMETER_BEHAVIOUR(BossHandler)
MW_PARAMETER_BEHAVIOUR(RoomCollider)
