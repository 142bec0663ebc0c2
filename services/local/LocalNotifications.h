#pragma once
// The local notifications service: channels and scheduled notifications, kept in a registry in the
// data folder ("notifications.json") so that what was scheduled when the game lost focus is still
// there after it has closed. A notification whose fire time has passed counts as delivered (and,
// repeating, fires again every interval) until it is cancelled.
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/device/local_time.h"

class LocalServices;

enum class NotificationStatus { UNAVAILABLE, UNKNOWN, SCHEDULED, DELIVERED };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    engine::LocalTime fireTime{};
    std::chrono::seconds repeatInterval{0};  // 0: once
    bool showTimestamp = false;
};

class LocalNotifications {
public:
    struct Entry {
        int id = 0;
        std::string channel;
        LocalNotification notification;
    };

    explicit LocalNotifications(LocalServices& host);

    void RegisterChannel(const NotificationChannel& channel);
    void SendNotification(const LocalNotification& notification, const std::string& channelId, int id);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void CancelNotification(int id);
    void CancelAllNotifications();

    const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }
    const std::vector<Entry>& Pending() const { return _pending; }
    const Entry* Find(int id) const;

    // The next time a notification fires after `now` (a delivered one-shot: its own fire time).
    static engine::LocalTime NextFire(const LocalNotification& n, engine::LocalTime now);
    // Writes the registry at path for a person. False when there is none.
    static bool Print(const std::filesystem::path& path, std::ostream& out, engine::LocalTime now);

private:
    void Load();
    void Save() const;

    LocalServices& _host;
    std::map<std::string, NotificationChannel> _channels;
    std::vector<Entry> _pending;
};
