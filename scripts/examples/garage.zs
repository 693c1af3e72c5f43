# The garage through its real buttons, from a store holding 5000 coins: buy the second bike and
# a rider, fit a handlebar, and check the purchase; a second run (garage_after.zs) sees that the
# choices survived the restart. Run with:
#   zembrik --headless --scene Menu --set Cash=5000 --data-dir DIR --script garage.zs
wait 1
expect-text Canvas/Coins/Cash 5000
click Canvas/Main/Column/Play
# The first garage visit of an installation brings an interstitial.
wait-frames 2
ad close
wait 1.2
expect-shown Canvas/Garage/Drive true
click Canvas/Garage/NextBtn
wait 1.2
expect-shown Canvas/Garage/Lock true
expect-shown Canvas/Garage/Drive false
expect-text Canvas/Garage/Cost/Price 1500
click Canvas/Garage/Cost/Buy
expect-store BuyBikes1 1
expect-store Cash 3500
expect-store Bikes 1
expect-text Canvas/Coins/Cash 3500
expect-shown Canvas/Garage/Drive true
click Canvas/Garage/Upgrade/Handle2
expect-store Handles1 2
expect-shown Garage/Hardtail/handlebar/handle_2 true
click Canvas/Garage/Upgrade/Tyre3
expect-store Tyres1 3
click Canvas/Garage/Rider/NextRider
expect-shown Canvas/Garage/Rider/LockRider true
expect-text Canvas/Garage/Rider/CostRider/Price 800
click Canvas/Garage/Rider/CostRider/Buy
expect-store BuyRider1 1
expect-store Rider 0
click Canvas/Garage/Rider/Select
expect-store Rider 1
expect-store Cash 2700
# The last bike costs more than is left: the notice, and nothing spent.
click Canvas/Garage/NextBtn
click Canvas/Garage/NextBtn
wait 1.2
click Canvas/Garage/Cost/Buy
expect-shown Canvas/NotEnoughCoins true
expect-store Cash 2700
expect-store BuyBikes3 0
wait 2.1
expect-shown Canvas/NotEnoughCoins false
expect-no-log "failed"
