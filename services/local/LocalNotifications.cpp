/*
 * Keeps notification channels and notifications in memory and mirrors them to a JSON registry
 * file. The constructor loads the file, and each change then rewrites it whole through Save.
 * Nothing here fires a notification: whether one counts as scheduled or delivered is worked out by
 * comparing its fire time with the clock. An entry therefore stays in the list after its time,
 * until it is cancelled or replaced. Print reads a registry file directly, without an instance.
 */
#include "services/local/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "services/local/LocalServices.h"

using engine::Log;
using nlohmann::json;

namespace {

// FromJson reads these same keys back, so a key changed here has to change there too.
json ToJson(const LocalNotifications::Entry& e) {
    const LocalNotification& n = e.notification;
    return {{"id", e.id},
            {"channel", e.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", engine::FormatInvariantDateTime(n.fireTime)},
            {"repeatSeconds", n.repeatInterval.count()},
            {"showTimestamp", n.showTimestamp}};
}

// A missing key and a value that is not a string both give an empty string, so callers need no
// type checks.
std::string Str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One registry entry; false when it lacks an id or a readable fire time.
bool FromJson(const json& o, LocalNotifications::Entry& e) {
    // The id and the fire time are checked before e is touched, so a false result leaves it
    // unchanged.
    if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) return false;
    const auto fire = engine::ParseInvariantDateTime(Str(o, "fireTime"));
    if (!fire) return false;
    e.id = o["id"].get<int>();
    e.channel = Str(o, "channel");
    e.notification.title = Str(o, "title");
    e.notification.text = Str(o, "text");
    e.notification.smallIcon = Str(o, "smallIcon");
    e.notification.largeIcon = Str(o, "largeIcon");
    e.notification.fireTime = *fire;
    auto rep = o.find("repeatSeconds");
    // A missing, zero or negative value keeps the entry's default interval, so no negative period
    // gets in from the file.
    if (rep != o.end() && rep->is_number_integer() && rep->get<int64_t>() > 0)
        e.notification.repeatInterval = std::chrono::seconds(rep->get<int64_t>());
    auto ts = o.find("showTimestamp");
    e.notification.showTimestamp = ts != o.end() && ts->is_boolean() && ts->get<bool>();
    return true;
}

json ReadRegistry(const std::filesystem::path& path, bool* unreadable) {
    std::ifstream in(path);
    // A file that cannot be opened counts as an empty registry and leaves the flag alone; only
    // content that is not a JSON object sets it.
    if (!in) return json::object();
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (unreadable) *unreadable = true;
        return json::object();
    }
    return doc;
}

}  // namespace

LocalNotifications::LocalNotifications(LocalServices& host) : _host(host) {
    // Uses the host's settings for the path, so they must be in place before this object is
    // constructed.
    Load();
}

void LocalNotifications::Load() {
    const std::filesystem::path path = _host._settings.NotificationsPath();
    // Without a path nothing is read or written, and the entries live in memory only.
    if (path.empty()) return;
    bool unreadable = false;
    const json doc = ReadRegistry(path, &unreadable);
    if (unreadable) Log::Warning("LocalNotifications: " + path.string() + " cannot be read; starting empty");
    if (auto ch = doc.find("channels"); ch != doc.end() && ch->is_array())
        for (const json& c : *ch) {
            // The id is the map key, so a channel without one is passed over.
            if (!c.is_object() || Str(c, "id").empty()) continue;
            NotificationChannel channel{Str(c, "id"), Str(c, "name"), Str(c, "description"), 0};
            if (auto imp = c.find("importance"); imp != c.end() && imp->is_number_integer())
                channel.importance = imp->get<int>();
            // If the file lists an id twice, the later channel wins.
            _channels[channel.id] = channel;
        }
    if (auto list = doc.find("notifications"); list != doc.end() && list->is_array())
        for (const json& o : *list) {
            // A fresh entry for each element, so no field carries over from the one before.
            Entry e;
            if (FromJson(o, e))
                _pending.push_back(e);
            else
                Log::Warning("LocalNotifications: an entry of " + path.string() + " cannot be read; dropped");
        }
}

void LocalNotifications::Save() const {
    const std::filesystem::path path = _host._settings.NotificationsPath();
    if (path.empty()) return;
    json doc = {{"channels", json::array()}, {"notifications", json::array()}};
    for (const auto& [id, c] : _channels)
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const Entry& e : _pending) doc["notifications"].push_back(ToJson(e));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Opening the stream truncates the file, so the document must hold all channels and entries,
    // not just the changed one.
    std::ofstream out(path);
    out << doc.dump(1) << '\n';
    if (!out) Log::Warning("LocalNotifications: cannot write " + path.string());
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering a known id replaces its name, description and importance.
    _channels[channel.id] = channel;
    Save();
}

void LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId,
                                          int id) {
    // Channels have to be registered first. The check comes before the erase below, so a refused
    // call leaves an existing notification with this id in place.
    if (!_channels.count(channelId)) {
        Log::Warning("LocalNotifications: no channel \"" + channelId + "\"; notification " +
                     std::to_string(id) + " not sent");
        return;
    }
    // An explicit id replaces the notification that had it.
    std::erase_if(_pending, [id](const Entry& e) { return e.id == id; });
    // The new entry goes to the end of the list, even when it replaces an older one.
    _pending.push_back({id, channelId, notification});
    Save();
}

const LocalNotifications::Entry* LocalNotifications::Find(int id) const {
    // The pointer refers into _pending and is good only until that list next changes.
    for (const Entry& e : _pending)
        if (e.id == id) return &e;
    return nullptr;
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) const {
    const Entry* e = Find(id);
    if (!e) return NotificationStatus::UNKNOWN;
    // A fire time equal to now already counts as delivered. A repeating notification stays
    // DELIVERED after its first time, because its stored fire time is not moved on.
    return e->notification.fireTime > engine::Device::Current().Now() ? NotificationStatus::SCHEDULED
                                                                      : NotificationStatus::DELIVERED;
}

void LocalNotifications::CancelNotification(int id) {
    const size_t before = _pending.size();
    std::erase_if(_pending, [id](const Entry& e) { return e.id == id; });
    // The file is rewritten only if an entry was really removed; an unknown id costs no write.
    if (_pending.size() != before) Save();
}

void LocalNotifications::CancelAllNotifications() {
    if (_pending.empty()) return;
    _pending.clear();
    Save();
}

engine::LocalTime LocalNotifications::NextFire(const LocalNotification& n, engine::LocalTime now) {
    // A time still to come is the answer itself, and so is the time of a notification that does
    // not repeat. This also keeps a zero interval out of the division below.
    if (n.fireTime > now || n.repeatInterval.count() <= 0) return n.fireTime;
    // Counts the whole periods passed and adds one, so the result is later than now. First at
    // 10:00, every 4 h, now 19:30: 9.5 h gives 2, plus 1 is 3, so 22:00. At exactly 18:00 it is
    // also 22:00.
    const auto periods = (now - n.fireTime) / n.repeatInterval + 1;
    return n.fireTime + periods * n.repeatInterval;
}

bool LocalNotifications::Print(const std::filesystem::path& path, std::ostream& out, engine::LocalTime now) {
    std::error_code ec;
    // False means there is no registry to print. One that exists but cannot be read is reported in
    // the output and returns true.
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    bool unreadable = false;
    const json doc = ReadRegistry(path, &unreadable);
    if (unreadable) {
        out << "(the reminder registry " << path.string() << " cannot be read)\n";
        return true;
    }
    int count = 0;
    if (auto list = doc.find("notifications"); list != doc.end() && list->is_array())
        for (const json& o : *list) {
            Entry e;
            if (!FromJson(o, e)) {
                out << "(an entry cannot be read)\n";
                continue;
            }
            ++count;
            const LocalNotification& n = e.notification;
            // The same boundary as CheckScheduledNotificationStatus, but against the caller's now
            // instead of the device clock.
            const bool delivered = n.fireTime <= now;
            out << e.id << "  " << e.channel << "  " << (delivered ? "delivered " : "scheduled for ")
                << engine::FormatInvariantDateTime(n.fireTime);
            if (n.repeatInterval.count() > 0) {
                // Shown in whole hours: 86400 seconds prints as "every 24 h".
                out << ", every " << n.repeatInterval.count() / 3600 << " h";
                // For a time still to come the next firing is the one already printed, so it is
                // added only after the first has passed.
                if (delivered) out << " (next " << engine::FormatInvariantDateTime(NextFire(n, now)) << ")";
            }
            out << "\n    " << n.title << " - " << n.text << '\n';
        }
    if (count == 0) out << "No reminders pending.\n";
    return true;
}
