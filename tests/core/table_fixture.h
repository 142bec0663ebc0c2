#pragma once
// What the tests of the catalogue table readers (shop, challenges) share: the shipped table as
// text and edited, the complaints that name the file, a quiet console, a scratch content folder,
// and the run over a table of bad inputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/TempFolder.h"

// A bad input and the fragment of the line that must name the file for it; `check` says what
// became of the record the case spoils, when it has one.
template <typename Table>
struct BadTableCase {
    const char* name;
    std::string text;
    std::string said;
    std::function<void(const Table&)> check;
};

class TableReaderTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    // `file` is the table's path under content/ ("Data/ShopConfig.json"), as its log lines name it.
    explicit TableReaderTest(const char* file) : _file(file) {}

    void SetUp() override {
        _wasQuiet = engine::Log::Quiet();
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        engine::Log::SetQuiet(_wasQuiet);
        _scratch.reset();
    }

    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Shipped() const { return ReadAll(std::filesystem::path(BLADEFIN_CONTENT_DIR) / _file); }
    // The shipped table with one change made to its JSON.
    std::string Edited(const std::function<void(json&)>& edit) const {
        json doc = json::parse(Shipped());
        edit(doc);
        return doc.dump();
    }

    // A warning or error that names the file and says `fragment`.
    bool Said(const engine::LogCapture& log, const std::string& fragment) const {
        for (const engine::LogLine& l : log.Lines())
            if (l.level != engine::LogLevel::Normal && l.text.find(_file) != std::string::npos &&
                l.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    static size_t Complaints(const engine::LogCapture& log) {
        size_t n = 0;
        for (const engine::LogLine& l : log.Lines()) n += l.level != engine::LogLevel::Normal;
        return n;
    }

    // An empty folder under the temp folder, removed after the test; empty when none could be made.
    std::filesystem::path ScratchContent() {
        _scratch = std::make_unique<test_support::TempFolder>("table");
        return _scratch->Path();
    }

    // Every case: a line names the file and says what the case expects, each line is one line, the
    // table has the shape its callers index (`expectShape`), and the case's own check holds.
    template <typename Table, typename Parse, typename ExpectShape>
    void ExpectBadCases(const std::vector<BadTableCase<Table>>& cases, Parse parse,
                        ExpectShape expectShape) const {
        for (const BadTableCase<Table>& c : cases) {
            SCOPED_TRACE(c.name);
            engine::LogCapture log;
            const Table table = parse(c.text, _file);
            EXPECT_TRUE(Said(log, c.said)) << c.name << ": nothing says " << c.said;
            for (const engine::LogLine& l : log.Lines())
                EXPECT_EQ(l.text.find('\n'), std::string::npos) << "one line each: " << l.text;
            expectShape(table, c.name);
            if (c.check) c.check(table);
        }
    }

private:
    const char* _file;
    bool _wasQuiet = false;
    std::unique_ptr<test_support::TempFolder> _scratch;
};
