/*
 * Assembles the service components on one "Services" object and hands back pointers to four of
 * them.
 */
#include "services/ServicesScene.h"

#include "engine/core/engine.h"
#include "services/AdsManager.h"
#include "services/AndroidNotifications.h"
#include "services/AppOpenAdManager.h"
#include "services/AttributionManager.h"
#include "services/FirebaseManager.h"
#include "services/PlayServicesManager.h"
#include "services/local/LocalServices.h"

ServicesObjects BuildServices() {
    engine::GameObject* obj = engine::Engine::Current().CreateGameObject("Services");
    ServicesObjects out;
    // Added ahead of the facades because PlayServicesManager reaches the games service through
    // LocalServices::Instance().
    out._local = obj->AddComponent<LocalServices>();
    obj->AddComponent<AttributionManager>();
    out._firebase = obj->AddComponent<FirebaseManager>();
    out._ads = obj->AddComponent<AdsManager>();
    obj->AddComponent<AppOpenAdManager>();
    out._playServices = obj->AddComponent<PlayServicesManager>();
    obj->AddComponent<AndroidNotifications>();
    // Runs last, when the other components are already on the object.
    out._ads->InitAds(true);
    return out;
}
