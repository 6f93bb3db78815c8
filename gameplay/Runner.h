#pragma once
// The player's character as the parts it meets know it: the triggers that start its actions, the
// enemies that wait for it, turn to it and fire at it, and the gun's HUD that follows its
// actions. PlayerController is the runner; these parts sit below it and see only this.
#include "platform/engine/Component.h"

class ActionTrigger;
class EnemyController;
class PlayerGun;

class Runner : public Engine::Behaviour {
  public:
    // Starts the action of a trigger the runner entered.
    virtual void MotionAction(ActionTrigger* action) = 0;
    // Enemy fire: first freezes the runner, then kills it.
    virtual void PrepareToDie() = 0;
    virtual void Die() = 0;

    virtual PlayerGun* Gun() const = 0;
    // The trigger of the action under way; none between actions.
    virtual ActionTrigger* CurrentAction() const = 0;
    // An action is under way and no enemy has fired at the runner.
    virtual bool InAction() const = 0;
    // The enemy the open gun tracks: the one that fires back if the sight leaves it alive; none
    // while the gun is shut.
    virtual EnemyController* TrackedEnemy() const = 0;
};
