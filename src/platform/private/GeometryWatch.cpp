// Any native event may carry a change of geometry: the watch marks them all and decodes none.
#include "GeometryWatch.h"

#include <QCoreApplication>

#include <utility>

GeometryWatch::GeometryWatch()
{
    // Removed again by the filter's own destructor.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool GeometryWatch::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    changed_ = true;
    return false;
}

bool GeometryWatch::TakeChanged()
{
    return std::exchange(changed_, false);
}
