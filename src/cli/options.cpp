#include "cli/options.h"

#include <algorithm>

#include "files/printable.h"

namespace trilloben {
namespace {

// The help starts with the usage lines, which the description holds.
class HelpFormat : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string) const override { return ""; }
  std::string make_description(const CLI::App* app) const override {
    return app->get_description() + "\n";
  }
  // A subcommand's own help says what it does; here its name is enough.
  std::string make_subcommand(const CLI::App* sub) const override {
    return "  " + sub->get_name() + "\n";
  }
};

void Configure(CLI::App& app, const std::string& usage, const std::string& footer) {
  app.description(usage);
  if (!footer.empty()) app.footer(footer);
  app.formatter(std::make_shared<HelpFormat>());
  app.set_help_flag("-h,--help", "show this help");
  app.allow_extras(true);
  app.get_formatter()->column_width(24);
}

std::string Shown(const std::string& text) { return PrintableText(text, 200); }

// "--spice --simulate" gives --spice the text "--simulate": a value forgotten.
void RefuseOptionLikeValues(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_type_size() == 0) continue;
    for (const std::string& value : option->results())
      if (value.starts_with("--"))
        throw UsageError{"option " + option->get_name() + " needs a value (got " + Shown(value) + ")"};
  }
  for (const CLI::App* sub : app.get_subcommands()) RefuseOptionLikeValues(*sub);
}

std::string OptionOf(const CLI::ParseError& e) {
  const std::string what = e.what();
  const std::size_t colon = what.find(':');
  return colon == std::string::npos ? what : what.substr(0, colon);
}

}  // namespace

std::unique_ptr<CLI::App> MakeCommandLine(const std::string& name, const std::string& usage,
                                          const std::string& footer) {
  auto app = std::make_unique<CLI::App>("", name);
  Configure(*app, usage, footer);
  return app;
}

CLI::App* AddSubcommandLine(CLI::App& parent, const std::string& name, const std::string& usage,
                            const std::string& footer) {
  CLI::App* sub = parent.add_subcommand(name);
  Configure(*sub, usage, footer);
  return sub;
}

std::optional<std::string> ParseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                            std::vector<std::string>* extras) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return app.help();
  } catch (const CLI::ArgumentMismatch& e) {
    // Too many values can only be the option given again.
    const bool repeated = std::string_view(e.what()).find("At Most") != std::string_view::npos;
    throw UsageError{"option " + OptionOf(e) + (repeated ? " is given more than once" : " needs a value")};
  } catch (const CLI::ParseError& e) {
    throw UsageError{Shown(e.what())};
  }
  RefuseOptionLikeValues(app);
  std::vector<std::string> left = app.remaining(true);
  if (extras != nullptr) {
    *extras = std::move(left);
  } else if (!left.empty()) {
    const std::string& word = left.front();
    throw UsageError{(word.starts_with("-") ? "unknown option " : "unexpected argument ") + Shown(word)};
  }
  return std::nullopt;
}

}  // namespace trilloben
