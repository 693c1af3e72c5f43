# Every ad path of the "ads" test scene, headless. While a full-screen ad is on screen game
# time stands still, so waits under an ad count frames.
wait 1.2
expect-log "Initialize Completed"
expect-log "Secondary Ads Rewarded Ad Loaded: Rewarded_Android"

# Banners at their three places, and the rectangle.
click Canvas/BannerLeft
wait 0.6
expect-field AdsManager AdsManager i 1
click Canvas/BannerRight
wait 0.6
click Canvas/BannerTop
click Canvas/Rectangle
wait 0.6
expect-shown "Local Ads/Banners/Banner" true
click Canvas/HideBanner
click Canvas/HideRectangle

# The interstitial from the primary; right after it the primary is reloading and the
# secondary stands in.
click Canvas/Interstitial
wait-frames 2
expect-log "HandleAdOpened event received"
expect-shown "Local Ads/FullScreen" true
expect-text "Local Ads/FullScreen/Card/Network" "Primary ads (local)  ·  test ad"
ad close
wait-frames 2
expect-log "HandleAdClosed event received"
click Canvas/Interstitial
wait-frames 2
expect-text "Local Ads/FullScreen/Card/Network" "Secondary ads (local)  ·  test ad"
ad complete
wait-frames 2
expect-log "Secondary Ads Interstitial Ad COMPLETED"
# Back from a full-screen ad: no app-open ad.
expect-no-log "Displayed app open ad"

# A rewarded video watched to the end pays its kind once; a skipped one pays nothing.
wait 1
click Canvas/RewardedCoins
wait-frames 2
expect-text "Local Ads/FullScreen/Card/Kind" "REWARDED VIDEO"
wait-frames 400
expect-shown "Local Ads/FullScreen" false
expect-log "granted CoinsGiven"
expect-field Demo AdsDemo grants 1
wait 1
click Canvas/RewardedRevive
wait-frames 2
ad skip
wait-frames 2
expect-field Demo AdsDemo grants 1
expect-no-log "granted GameRevive"

# An ordinary trip to the background brings the app-open ad.
wait 1
app background
app foreground
wait-frames 2
expect-log "Displayed app open ad"
expect-text "Local Ads/FullScreen/Card/Kind" "APP-OPEN AD"
ad close
wait-frames 2
expect-log "Closed app open ad"
wait 0.5
