#include "platform/xcb_colormap/XcbColormapIntegration.h"

#include <QtGui/qpa/qplatformintegrationfactory_p.h>
#include <qpa/qplatformintegrationplugin.h>

// Loaded by Qt in place of its own X11 plugin when the program finds the screen
// colour-mapped; it takes Qt's X11 integration and changes how windows paint.
class XcbColormapPlugin : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "XcbColormapPlugin.json")
public:
    QPlatformIntegration* create(const QString& key, const QStringList& parameters, int& argc,
                                 char** argv) override {
        if (key.compare(QLatin1String(MEAN_XCB_COLORMAP_KEY), Qt::CaseInsensitive) != 0) {
            return nullptr;
        }
        QPlatformIntegration* xcb =
            QPlatformIntegrationFactory::create(QStringLiteral("xcb"), parameters, argc, argv);
        return xcb == nullptr ? nullptr : new XcbColormapIntegration(xcb);
    }
};

// The Qt this plugin was built against. Qt's private classes it builds on may
// change in any release, so the program loads it only into that same Qt.
extern "C" Q_DECL_EXPORT const char* MeanXcbColormapBuiltForQt() {
    return QT_VERSION_STR;
}

#include "XcbColormapPlugin.moc"
