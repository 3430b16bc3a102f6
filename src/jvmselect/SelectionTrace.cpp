#include "jvmselect/SelectionTrace.h"

std::wstring rejectionText(const Rejection& rejection) {
    switch (rejection.kind) {
        case RejectionKind::none:
            return std::wstring();
        case RejectionKind::noVmLibrary:
            return L"no client or server VM library in " + rejection.detail;
        case RejectionKind::belowMinimum:
            return L"below the minimum version " + rejection.detail;
        case RejectionKind::aboveMaximum:
            return L"above the maximum version " + rejection.detail;
        case RejectionKind::preRelease:
            return L"a pre-release (" + rejection.detail + L"), refused unless tovir.jvm.prerelease=allow";
        case RejectionKind::wrongBundle:
            return L"not the required bundle (" + rejection.detail + L")";
        case RejectionKind::wrongVmType:
            return L"not the required VM type (" + rejection.detail + L")";
        case RejectionKind::foreignLibrary:
            return rejection.detail;
    }
    return rejection.detail;
}
