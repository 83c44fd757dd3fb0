#pragma once
// What a component plugin implements: one factory object per plugin that creates its public classes
// and controls by class name. The plugin's JSON metadata (embedded by Q_PLUGIN_METADATA) lists them:
//   {"classes": [{"progId": "TradeBook.clsTradeBook", "clsid": "{...}", "iid": "{...}",
//                 "kind": "class", "class": "clsTradeBook"}]}
// The registry reads that list without loading the plugin and asks the factory for "class".
//
//   class TradeBookPlugin : public com::PluginFactory {
//     Q_OBJECT
//     Q_PLUGIN_METADATA(IID CATASTIF_COMPONENT_IID FILE "tradebook.json")
//     Q_INTERFACES(com::ComponentFactory)
//   public:
//     TradeBookPlugin() { add<clsTradeBook>("clsTradeBook"); }
//   };
#include <QHash>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace com {

class ComponentFactory {
public:
  virtual ~ComponentFactory() = default;
  // A new instance of the class named `className` in the plugin's metadata, or nullptr when the
  // plugin has no such class. Controls (QWidgets) are created as children of `parent` when it is a
  // widget; other classes take `parent` as their QObject parent (nullptr: the caller owns them).
  virtual QObject* create(const QString& className, QObject* parent) = 0;
};

// A factory kept as a table of class names; plugins derive from it and add their classes.
class PluginFactory : public QObject, public ComponentFactory {
public:
  using Maker = std::function<QObject*(QObject* parent)>;

  QObject* create(const QString& className, QObject* parent) override {
    const auto it = makers_.constFind(className.toLower());
    return it == makers_.constEnd() ? nullptr : (*it)(parent);
  }

protected:
  void add(const QString& className, Maker maker) { makers_.insert(className.toLower(), std::move(maker)); }

  // A class constructible from its parent (QWidget* for controls, QObject* otherwise).
  template <class T>
  void add(const QString& className) {
    add(className, [](QObject* parent) -> QObject* {
      if constexpr (std::is_base_of_v<QWidget, T>) {
        return new T(qobject_cast<QWidget*>(parent));
      } else {
        return new T(parent);
      }
    });
  }

private:
  QHash<QString, Maker> makers_;
};

}  // namespace com

#define CATASTIF_COMPONENT_IID "ro.catastif.ComponentFactory/1"
Q_DECLARE_INTERFACE(com::ComponentFactory, CATASTIF_COMPONENT_IID)
