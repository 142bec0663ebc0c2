#include "arena/pickups/BuffShield.h"

#include "arena/fish/Player.h"

void BuffShield::Take(PlayerModel* /*model*/, Player* fish) {
    // Already protected: the shield starts over.
    fish->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
    PlayTakeSound(fish);
    OnConsume();
}
