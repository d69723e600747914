// The behaviour prototype registry's table: every name a prefab can use,
// in registration order. A name registered twice keeps its first prototype.
#include "app/behaviour_registry.h"

#include "ai/ai_intel.h"
#include "ai/boss_one_ball.h"
#include "ai/enemy_setups.h"
#include "ai/path_nodes.h"
#include "audio/sound_behaviours.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "gameplay/camera/cam_action_trigger.h"
#include "gameplay/camera/camera_behavour.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/camera/room_collider.h"
#include "gameplay/dda/dyn_diff_behaviour.h"
#include "gameplay/enemy_behaviour.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/announcer.h"
#include "gameplay/level/boss/boss_handler.h"
#include "gameplay/level/boss/boss_room_barrier_behaviour.h"
#include "gameplay/level/boss/miniboss2_switch.h"
#include "gameplay/level/boss/parent.h"
#include "gameplay/level/boss/win_trigger_behaviour.h"
#include "gameplay/level/drone/drone_ball.h"
#include "gameplay/level/drone/drone_timer.h"
#include "gameplay/level/drone/drone_timer_trigger.h"
#include "gameplay/level/effects/aura.h"
#include "gameplay/level/effects/boss_explosion_controller.h"
#include "gameplay/level/effects/boss_explosion_fx.h"
#include "gameplay/level/effects/chunk_behavour.h"
#include "gameplay/level/effects/chunk_effect.h"
#include "gameplay/level/effects/ddol.h"
#include "gameplay/level/effects/delay_destroy.h"
#include "gameplay/level/effects/delay_particle.h"
#include "gameplay/level/effects/explosion.h"
#include "gameplay/level/effects/explosion_fx.h"
#include "gameplay/level/effects/lazer_particle.h"
#include "gameplay/level/effects/scrolling_bg.h"
#include "gameplay/level/effects/vfx_timer.h"
#include "gameplay/level/hazards/fire_trap.h"
#include "gameplay/level/hazards/fireball.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/hazards/lava.h"
#include "gameplay/level/hazards/piston_behaviour.h"
#include "gameplay/level/hazards/projectile_chase_helper.h"
#include "gameplay/level/hazards/projectile_spawner.h"
#include "gameplay/level/hazards/trap_dmg_behaviour.h"
#include "gameplay/level/hazards/trigger_zone.h"
#include "gameplay/level/platforms/breakable_box.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/level/platforms/collapsing_behaviour.h"
#include "gameplay/level/platforms/destructables.h"
#include "gameplay/level/platforms/ground_tile.h"
#include "gameplay/level/platforms/lift_move.h"
#include "gameplay/level/platforms/moving_platform_behaviour_v2.h"
#include "gameplay/level/platforms/moving_platforms.h"
#include "gameplay/level/platforms/one_way_platform_behaviour.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "gameplay/level/platforms/spring_platform_behaviour.h"
#include "gameplay/level/platforms/temporary_behaviour.h"
#include "gameplay/level/platforms/weighted_behaviour.h"
#include "gameplay/level/platforms/weighted_platform_behaviour.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/level/switches/door_trigger.h"
#include "gameplay/level/switches/level_switch.h"
#include "gameplay/level/switches/save_point.h"
#include "gameplay/level/switches/secrets_tiles.h"
#include "gameplay/level/switches/secrets_unlocker.h"
#include "gameplay/level/switches/zone_unlockables.h"
#include "gameplay/level/switches/zone_unlocker.h"
#include "gameplay/player/combo_controller.h"
#include "gameplay/player/dash.h"
#include "gameplay/player/fake_cast.h"
#include "gameplay/player/fire_behaviour.h"
#include "gameplay/player/health_powerup.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_charges.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/skill_unlock.h"
#include "gameplay/player/time_slow.h"
#include "gameplay/ui/end_behaviour.h"
#include "gameplay/ui/main_menu_controller.h"
#include "gameplay/ui/text_trigger.h"
#include "render/sprite_renderer.h"
#include "scene/behaviour_registry.h"

namespace app {

// Maps the name a prefab gives a behaviour to a creator function that builds a fresh object for
// it, and hands the whole list to a factory. The rows live in one constant table built on the
// first request and shared by every later caller; RegisterBehaviourPrototypes fetches it and
// passes it on as a pointer and a count. A creator is either a plain constructor call, a
// constructor call with preset arguments, or a setup function fed with a list of states. Row order
// matters, because some names occur more than once.
const std::vector<BehaviourRegistration>& BehaviourTable() {
  // Built once, on the first call, and kept until the process exits, so a second start-up in the
  // same process reuses the same rows. Building it creates no behaviour: each lambda only runs
  // when called, and each call returns a new object by raw pointer that the table does not keep,
  // so it passes to the caller. The string is the key and need not match the class: "VFXTIMER"
  // builds a VFXTimer, and "TovrikLaserDanger" and "ALaserDanger" both build an ALaserDanger.
  // Correcting an odd spelling such as "CameraBehavour" would change the name that prefabs must
  // use.
  static const std::vector<BehaviourRegistration> table = {
    {"BGMPlayer", []() -> MonoBehaviour* { return new BGMPlayer(); }},  // 1
    {"BossExplosionController", []() -> MonoBehaviour* { return new BossExplosionController(); }},  // 2
    {"BossExplosionFX", []() -> MonoBehaviour* { return new BossExplosionFX(); }},  // 3
    {"DroneBall", []() -> MonoBehaviour* { return new DroneBall(); }},  // 4
    {"ExplosionFX", []() -> MonoBehaviour* { return new ExplosionFX(); }},  // 5
    {"DynDiffBehaviour", []() -> MonoBehaviour* { return new DynDiffBehaviour(); }},  // 6
    {"BossRoomBarrierBehaviour", []() -> MonoBehaviour* { return new BossRoomBarrierBehaviour(); }},  // 7
    {"DroneTimer", []() -> MonoBehaviour* { return new DroneTimer(); }},  // 8
    {"SFXManager", []() -> MonoBehaviour* { return new SFXManager(); }},  // 9
    {"DroneTimerTrigger", []() -> MonoBehaviour* { return new DroneTimerTrigger(); }},  // 10
    {"SurroundSound", []() -> MonoBehaviour* { return new SurroundSound(); }},  // 11
    {"TemporaryBehaviour", []() -> MonoBehaviour* { return new TemporaryBehaviour(); }},  // 12
    {"AudioPony", []() -> MonoBehaviour* { return new AudioPony(); }},  // 13
    {"WeightedBehaviour", []() -> MonoBehaviour* { return new WeightedBehaviour(); }},  // 14
    {"CollapsingBehaviour", []() -> MonoBehaviour* { return new CollapsingBehaviour(); }},  // 15
    {"BreakingBehaviour", []() -> MonoBehaviour* { return new BreakingBehaviour(); }},  // 16
    {"TrapDmgBehaviour", []() -> MonoBehaviour* { return new TrapDmgBehaviour(); }},  // 17
    {"SpringPlatformBehaviour", []() -> MonoBehaviour* { return new SpringPlatformBehaviour(); }},  // 18
    {"WeightedPlatformBehaviour", []() -> MonoBehaviour* { return new WeightedPlatformBehaviour(); }},  // 19
    {"BreakablePlatformBehaviour", []() -> MonoBehaviour* { return new BreakablePlatformBehaviour(); }},  // 20
    {"TextTriggerUIBehaviour", []() -> MonoBehaviour* { return new TextTriggerUIBehaviour(); }},  // 21
    {"EndBehaviour", []() -> MonoBehaviour* { return new EndBehaviour(); }},  // 22
    {"EnemyBehaviour", []() -> MonoBehaviour* { return new EnemyBehaviour(); }},  // 23
    {"EnemyBehaviour2", []() -> MonoBehaviour* { return new EnemyBehaviour2(); }},  // 24
    {"Announcer", []() -> MonoBehaviour* { return new Announcer(); }},  // 25
    {"AIBossOneBall", []() -> MonoBehaviour* { return new AIBossOneBall(); }},  // 26
    {"AStarNode", []() -> MonoBehaviour* { return new AStarNode(); }},  // 27
    {"EnemyRanger", []() -> MonoBehaviour* { return SetUpEnemyRanger({SetUpRangerIdle("AI_IDLE", "AIRangerIdle", 4), SetUpRangerMove("AI_MOVE", "AIRangerMove", 6),
                           SetUpRangerHurt("AI_HURT", 3), SetUpRangerHunt("AI_HUNT", 2, 0.0f, 3.0f, true, 10.0f),
                           SetUpRangerRetreat("AI_RETREAT", 7), SetUpRangerPrepare("AI_PREPARE", 5, 0.0f, 1.0f, true),
                           SetUpRangerAttack("AI_ATTACK", 0, 0.0f, 1.5f, true),
                           SetUpRangerDeath("AI_DEATH", "AIRangerDeath", 1)}); }},  // 28
    {"PlatformPathFollow", []() -> MonoBehaviour* { return new PlatformPathFollow(); }},  // 29
    {"VFXTIMER", []() -> MonoBehaviour* { return new VFXTimer(); }},  // 30
    {"ClosestNodePlayer", []() -> MonoBehaviour* { return new ClosestNodePlayer(); }},  // 31
    {"TovrikPlatformPathFollow", []() -> MonoBehaviour* { return new PlatformPathFollow(); }},  // 32
    {"ALaserDanger", []() -> MonoBehaviour* { return new ALaserDanger(); }},  // 33
    {"TovrikLaserDanger", []() -> MonoBehaviour* { return new ALaserDanger(); }},  // 34
    {"EnemyMeleeBasic", []() -> MonoBehaviour* { return SetUpEnemyMeleeBasic({SetUpMeleeBasicIdle("AI_IDLE", 4), SetUpMeleeBasicMove("AI_MOVE", 5),
                               SetUpMeleeBasicHurt("AI_HURT", 3), SetUpMeleeBasicHunt("AI_HUNT", 2),
                               SetUpMeleeBasicAttack("AI_ATTACK", 0), SetUpRangerDeath("AI_DEATH", "AIMeleeDeath", 1)}); }},  // 35
    {"EnemyTurret", []() -> MonoBehaviour* { return SetUpEnemyTurret({SetUpTurretIdle("AI_IDLE", 0), SetUpTurretAttack("AI_ATTACK", 0, 0.0f, 1.0f, "AI_IDLE", true),
                           SetUpRangerDeath("AI_DEATH", "AITurretIdle", 0)}); }},  // 36
    {"EnemyRepeatableSpike", []() -> MonoBehaviour* { return SetUpEnemyRepeatableSpike({SetUpRepeatableSpikeIdle("AI_IDLE", 4)}); }},  // 37
    {"ProjectileSpawner", []() -> MonoBehaviour* { return new ProjectileSpawner(); }},  // 38
    {"ProjectileChaseHelper", []() -> MonoBehaviour* { return new ProjectileChaseHelper(); }},  // 39
    {"EnemyHunterV2", []() -> MonoBehaviour* { return SetUpEnemyHunterV2({SetUpHunterV2Hunt("AI_HUNT", 2), SetUpRangerIdle("AI_IDLE", "AIHunterIdle", 2),
                             SetUpRangerMove("AI_MOVE", "AIHunterMove", 2), SetUpHunterV2Hurt("AI_HURT", "AIHunterIdle", 2),
                             SetUpHunterV2Stun("AI_STUN", 2, 0.0f, 1.0f), SetUpHunterV2Attack("AI_ATTACK", 0, 0.0f, 1.0f, true),
                             SetUpRangerDeath("AI_DEATH", "AIHunterDeath", 1)}); }},  // 40
    {"EnemyHunter", []() -> MonoBehaviour* { return SetUpEnemyHunterV2({SetUpRangerIdle("AI_IDLE", "AIHunterIdle", 2), SetUpRangerMove("AI_MOVE", "AIHunterMove", 2),
                             SetUpHunterV2Hurt("AI_HURT", "AIHunterIdle", 2), SetUpHunterHunt("AI_HUNT", 2),
                             SetUpHunterPathfind("AI_PATHFIND", 2, 0.0f, 0.0f), SetUpHunterV2Attack("AI_ATTACK", 0, 0.0f, 1.0f, true),
                             SetUpRangerDeath("AI_DEATH", "AIHunterDeath", 1)}); }},  // 41
    {"EnemyTeleporterHunter", []() -> MonoBehaviour* { return SetUpEnemyTeleporterHunter({SetUpRangerIdle("AI_IDLE", "AITurretIdle", 4), SetUpRangerMove("AI_MOVE", "AITurretIdle", 5),
                                     SetUpHunterV2Hurt("AI_HURT", "AITurretIdle", 3),
                                     SetUpTurretAttack("AI_ATTACK", 0, 0.0f, 1.0f, "AI_HUNT", true),
                                     SetUpRangerDeath("AI_DEATH", "AITurretIdle", 0)}); }},  // 42
    {"AiStaticLaserSpawnerHitBox", []() -> MonoBehaviour* { return new StaticLaserRetractable("X", 1.0f, 5.0f, 1.0f); }},  // 43
    {"EnemyAIStaticLaserSpawner", []() -> MonoBehaviour* { return SetUpEnemyRepeatableSpike({SetUpAIStaticLaserSpawnerIdle("AI_IDLE", 4)}); }},  // 44
    {"EnemyBossOneV2", []() -> MonoBehaviour* { return SetUpEnemyBossOneV2(3, {SetUpBossOneV2Idle("AI_IDLE", 0, 0.0f, 1.0f), SetUpBossOneV2Attack("AI_ATTACK", 3, 0.0f, 1.0f),
                                SetUpBossOneV2Death("AI_DEATH", 6)}); }},  // 45
    {"EnemyBoo", []() -> MonoBehaviour* { return SetUpEnemyBoo({SetUpBooIdle("AI_IDLE", 6), SetUpRangerDeath("AI_DEATH", "AIRangerDeath", 1)}); }},  // 46
    {"EnemyJuggernaut", []() -> MonoBehaviour* { return SetUpEnemyJuggernaut({SetUpJuggernautIdle("AI_IDLE", 4), SetUpRangerDeath("AI_DEATH", "AIMeleeDeath", 1)}); }},  // 47
    {"EnemyGoomba", []() -> MonoBehaviour* { return SetUpEnemyTurret({SetUpGoombaIdle("AI_IDLE", 6), SetUpGoombaAttack("AI_ATTACK", 6),
                           SetUpRangerDeath("AI_DEATH", "AIRangerDeath", 1)}); }},  // 48
    {"EnemyBossOneV2", []() -> MonoBehaviour* { return SetUpEnemyBossOneV2(5, {SetUpBossOneV2Hunt("AI_HUNT", 0), SetUpBossOneV2Prepare("AI_PREPARE", 1),
                                SetUpBossOneV2Death("AI_DEATH", 6)}); }},  // 49
    {"EnemyBossOneV3", []() -> MonoBehaviour* { return SetUpEnemyBossOneV3({SetUpBossOneV3Idle("AI_IDLE", 0), SetUpBossOneV3Death("AI_DEATH", 6)}); }},  // 50
    {"EnemyBossOne", []() -> MonoBehaviour* { return SetUpEnemyBossOne({SetUpBossOneHunt("AI_HUNT", 1), SetUpBossOnePrepare("AI_PREPARE", 1),
                            SetUpBossOneReposition("AI_REPOSITION", 2), SetUpBossOneAttackSlam("AI_ATTACK_SLAM", 3),
                            SetUpBossOneAttackLaser("AI_ATTACK_LASER", 4), SetUpBossOneAttackBombDrop("AI_ATTACK_BOMBDROP", 5),
                            SetUpBossOneV2Death("AI_DEATH", 9)}); }},  // 51
    {"EnemyBossOneV4", []() -> MonoBehaviour* { return SetUpEnemyBossOneV4({SetUpBossOneHunt("AI_HUNT", 1), SetUpBossOneV4Hurt("AI_HURT", 2),
                              SetUpBossOnePrepare("AI_PREPARE", 8), SetUpBossOneAttackSlam("AI_ATTACK_SLAM", 10),
                              SetUpBossOneV2Death("AI_DEATH", 9)}); }},  // 52
    {"AiBossOneSlamHitBox", []() -> MonoBehaviour* { return new AttackBox("HitBoxProjectileFire", 5.0f, 5.0f, 3.0f); }},  // 53
    {"AiBossOneLaserHitBox", []() -> MonoBehaviour* { return new MovingAttackBox("BossOneLaserBall", 3.0f, 2.0f, 1.0f, 200.0f); }},  // 54
    {"AiBossOneBombDropHitBox", []() -> MonoBehaviour* { return new MovingAttackBox("BossOneLaserBall", 3.0f, 2.0f, 1.0f, 200.0f); }},  // 55
    {"SkillController", []() -> MonoBehaviour* { return new SkillController(); }},  // 56
    {"SkillDictionary", []() -> MonoBehaviour* { return new SkillDictionary(); }},  // 57
    {"CameraBehavour", []() -> MonoBehaviour* { return new CameraBehavour(); }},  // 58
    {"CameraBehavour", []() -> MonoBehaviour* { return new CameraBehavour(); }},  // 59
    {"PlayerController", []() -> MonoBehaviour* { return new PlayerController(); }},  // 60
    {"ComboController", []() -> MonoBehaviour* { return new ComboController(); }},  // 61
    {"PlayerHealth", []() -> MonoBehaviour* { return new PlayerHealth(); }},  // 62
    {"Dash", []() -> MonoBehaviour* { return new Dash(); }},  // 63
    {"FakeCast", []() -> MonoBehaviour* { return new FakeCast(); }},  // 64
    {"Explosion", []() -> MonoBehaviour* { return new Explosion(); }},  // 65
    {"PlayerHitBox", []() -> MonoBehaviour* { return new AttackBox("HitBoxProjectileFire", 5.0f, 5.0f, 3.0f); }},  // 66
    {"HitBox", []() -> MonoBehaviour* { return new AttackBox("HitBoxProjectileFire", 5.0f, 5.0f, 3.0f); }},  // 67
    {"AttackBox", []() -> MonoBehaviour* { return new AttackBox("HitBoxProjectileFire", 5.0f, 5.0f, 3.0f); }},  // 68
    {"MovingHitBox", []() -> MonoBehaviour* { return new MovingAttackBox("HitBoxProjectileFire3", 3.0f, 200.0f, 3.0f, 500.0f); }},  // 69
    {"AiBasicMeleeHitBox", []() -> MonoBehaviour* { return new AttackBox("HitBoxProjectileFire2", 5.0f, 5.0f, 3.0f); }},  // 70
    {"AiRangeTerrainHitBox", []() -> MonoBehaviour* { return new MovingAttackBox("HitBoxProjectileFire6", 3.0f, 200.0f, 3.0f, 250.0f); }},  // 71
    {"AITurretProjectileHitBox", []() -> MonoBehaviour* { return new MovingAttackBox("HitBoxProjectileFire", 3.0f, 200.0f, 3.0f, 1000.0f); }},  // 72
    {"BossOneProjectile", []() -> MonoBehaviour* { return new MovingAttackBox("HitBoxProjectileFire", 3.0f, 200.0f, 3.0f, 1000.0f); }},  // 73
    {"Fireball", []() -> MonoBehaviour* { return new Fireball(); }},  // 74
    {"FireTrap", []() -> MonoBehaviour* { return new FireTrap(); }},  // 75
    {"TriggerZone", []() -> MonoBehaviour* { return new TriggerZone(); }},  // 76
    {"MovingPlatforms", []() -> MonoBehaviour* { return new MovingPlatforms(); }},  // 77
    {"SkillUnlock", []() -> MonoBehaviour* { return new SkillUnlock(); }},  // 78
    {"SkillCharges", []() -> MonoBehaviour* { return new SkillCharges(); }},  // 79
    {"HUDchargeBar", []() -> MonoBehaviour* { return new HUDchargeBar(); }},  // 80
    {"SavePoint", []() -> MonoBehaviour* { return new SavePoint(); }},  // 81
    {"Lava", []() -> MonoBehaviour* { return new Lava(); }},  // 82
    {"Destructables", []() -> MonoBehaviour* { return new Destructables(); }},  // 83
    {"ZoneUnlocker", []() -> MonoBehaviour* { return new ZoneUnlocker(); }},  // 84
    {"ZoneUnlockables", []() -> MonoBehaviour* { return new ZoneUnlockables(); }},  // 85
    {"SecretsTiles", []() -> MonoBehaviour* { return new SecretsTiles(); }},  // 86
    {"SecretsUnlocker", []() -> MonoBehaviour* { return new SecretsUnlocker(); }},  // 87
    {"RoomCollider", []() -> MonoBehaviour* { return new RoomCollider(); }},  // 88
    {"GroundTile", []() -> MonoBehaviour* { return new GroundTile(); }},  // 89
    {"BossHandler", []() -> MonoBehaviour* { return new BossHandler(); }},  // 90
    {"HealthPowerup", []() -> MonoBehaviour* { return new HealthPowerup(); }},  // 91
    {"BreakableBox", []() -> MonoBehaviour* { return new BreakableBox(); }},  // 92
    {"MainMenuController", []() -> MonoBehaviour* { return new MainMenuController(); }},  // 93
    {"SkillControllerV2", []() -> MonoBehaviour* { return new SkillControllerV2(); }},  // 94
    {"FireBehaviour", []() -> MonoBehaviour* { return new FireBehaviour(); }},  // 95
    {"SceneManager", []() -> MonoBehaviour* { return new SceneManager(); }},  // 96
    {"TriggerLogic", []() -> MonoBehaviour* { return new TriggerLogic(); }},  // 97
    {"CameraBehaviourV2", []() -> MonoBehaviour* { return new CameraBehaviourV2(); }},  // 98
    {"SwitchLogic", []() -> MonoBehaviour* { return new SwitchLogic(); }},  // 99
    {"ChunkEffect", []() -> MonoBehaviour* { return new ChunkEffect(); }},  // 100
    {"Aura", []() -> MonoBehaviour* { return new Aura(); }},  // 101
    {"DelayDestroy", []() -> MonoBehaviour* { return new DelayDestroy(); }},  // 102
    {"DDOL", []() -> MonoBehaviour* { return new DDOL(); }},  // 103
    {"OneWayPlatform", []() -> MonoBehaviour* { return new OneWayPlatformBehaviour(); }},  // 104
    {"PistonBehaviour", []() -> MonoBehaviour* { return new PistonBehaviour(); }},  // 105
    {"ChunkBehavour", []() -> MonoBehaviour* { return new ChunkBehavour(); }},  // 106
    {"DelayParticle", []() -> MonoBehaviour* { return new DelayParticle(); }},  // 107
    {"WinTriggerBehaviour", []() -> MonoBehaviour* { return new WinTriggerBehaviour(); }},  // 108
    {"LazerParticle", []() -> MonoBehaviour* { return new LazerParticle(); }},  // 109
    {"Parent", []() -> MonoBehaviour* { return new Parent(); }},  // 110
    {"MovingPlatformBehaviourV2", []() -> MonoBehaviour* { return new MovingPlatformBehaviourV2(); }},  // 111
    {"ScrollingBG", []() -> MonoBehaviour* { return new ScrollingBG(); }},  // 112
    {"CamActionTrigger", []() -> MonoBehaviour* { return new CamActionTrigger(); }},  // 113
    {"LiftMove", []() -> MonoBehaviour* { return new LiftMove(); }},  // 114
    {"Miniboss2Switch", []() -> MonoBehaviour* { return new Miniboss2Switch(); }},  // 115
    {"BossRoomBarrierBehaviour", []() -> MonoBehaviour* { return new BossRoomBarrierBehaviour(); }},  // 116
  };
  // Returning a reference is sound because the vector is static and outlives the call. It is const
  // and its rows are never added to or moved after construction, so pointers into it stay valid
  // until static objects are destroyed at exit. The numbers trailing the rows are comments that
  // count from 1, so row 28, "EnemyRanger", is table[27]; no code reads them, and a row inserted
  // in the middle means renumbering those below it by hand. A new behaviour needs its header
  // included above as well as its row.
  return table;
}

// Fills the given factory from the table and keeps no state of its own, so a new factory can be
// filled by calling it again. Three names occur twice, which leaves 113 distinct names in 116
// rows. For "CameraBehavour" and "BossRoomBarrierBehaviour" both rows build the same thing, but
// the two "EnemyBossOneV2" rows differ: row 45 passes 3 with idle, attack and death states, row 49
// passes 5 with hunt, prepare and death states. Under the first-wins rule row 45 is the one in
// force, and swapping the two would change that boss.
void RegisterBehaviourPrototypes(Factory& factory) {
  // The & matters: plain auto would copy all 116 rows into a local vector, and the pointer passed
  // on below would then point into storage freed when this function returns. Bound by reference,
  // it points into the static table. The first call here may also be what builds the table.
  const auto& table = BehaviourTable();
  // Passes the rows as a pointer to the first one and their count, which works because a vector
  // stores its elements contiguously. Taking both from the same vector keeps them in step, so a
  // row added to or removed from the table needs no change here. The rows go over in table order,
  // which the rule for repeated names relies on; sorting the table by name, for instance, could
  // let row 49 come ahead of row 45.
  RegisterBehaviourTable(factory, table.data(), table.size());
}

}  // namespace app
