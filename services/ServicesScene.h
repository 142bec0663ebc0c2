#pragma once
// The platform services as the game scene holds them: the local service layer and the facades on
// one object, started the way the game starts them (analytics check, ads with the switch on,
// automatic sign-in for a returning player, reminders on focus changes).
class AdsManager;
class FirebaseManager;
class LocalServices;
class PlayServicesManager;

struct ServicesObjects {
    LocalServices* _local = nullptr;
    FirebaseManager* _firebase = nullptr;
    AdsManager* _ads = nullptr;
    PlayServicesManager* _playServices = nullptr;
};

// Into the active scene, reading ServiceSettings::Current().
ServicesObjects BuildServices();
