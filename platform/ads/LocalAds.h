#pragma once
// The two networks of the local ad network (LocalAdNetwork.h), made by it.
#include <memory>

#include "platform/ads/PrimaryAds.h"
#include "platform/ads/SecondaryAds.h"

namespace zk::ads {

class LocalAdNetwork;

std::unique_ptr<PrimaryNetwork> makeLocalPrimary(LocalAdNetwork& net);
std::unique_ptr<SecondaryNetwork> makeLocalSecondary(LocalAdNetwork& net);

}  // namespace zk::ads
